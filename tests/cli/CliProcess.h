#pragma once
// Runs tintomatique-cli as a process (offscreen, settings in a folder of the test's own, leak
// detection on with the project's suppressions) and keeps its status and output; writes the
// drawing fixtures the tests share.
#include "support/MetafileWriter.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// moreAsanOptions: more of the address sanitizer's options, as "name=value:name=value".
inline CliRun RunCli(const QStringList& args, const QString& configDir, const QString& moreAsanOptions = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("detect_leaks=1") + (moreAsanOptions.isEmpty() ? QString() : u':' + moreAsanOptions));
    env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" TINTO_SOURCE_DIR "/scripts/lsan.supp"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TINTO_CLI_PATH), args);
    EXPECT_TRUE(process.waitForFinished(300000)) << args.join(QLatin1Char(' ')).toStdString();
    CliRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    // A leak changes the status too; this names it in every test, whatever status it expects.
    EXPECT_FALSE(run.err.contains(QLatin1String("LeakSanitizer"))) << run.err.toStdString();
    return run;
}

// Drawings of each kind the program opens, with repeated and distinct fills.
inline QString WriteDrawing(const QTemporaryDir& dir, const QString& kind)
{
    using namespace metafiletest;
    constexpr int BS_SOLID = 0, BS_HATCHED = 2, HS_CROSS = 4;
    QString path = dir.filePath(QStringLiteral("drawing.") + kind);
    if (kind == QLatin1String("svg")) {
        QFile::copy(QStringLiteral(TINTO_SOURCE_DIR "/examples/village.svg"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    } else if (kind == QLatin1String("wmf")) {
        WmfWriter w(QRect(0, 0, 1000, 1000), 1440);
        w.pen(0, 1, 0x000000).brush(BS_SOLID, 0x0000FF).brush(BS_SOLID, 0xFF0000).brush(BS_HATCHED, 0x00FF00, HS_CROSS);
        w.select(0).select(1).rectangle(0, 0, 100, 100).rectangle(200, 0, 300, 100);
        w.select(2).ellipse(0, 200, 100, 300).select(3).rectangle(200, 200, 300, 300);
        w.select(1).rectangle(400, 0, 500, 100);
        writeFile(dir, QStringLiteral("drawing.") + kind, w.bytes());
    } else {
        EmfWriter w(QRect(0, 0, 400, 400));
        w.pen(1, 0, 1, 0x000000).brush(2, BS_SOLID, 0x00FFFF).brush(3, BS_SOLID, 0x808080).select(1).select(2);
        w.rectangle(0, 0, 40, 40).rectangle(50, 0, 90, 40).select(3).rectangle(0, 50, 40, 90).select(2);
        w.rectangle(50, 50, 90, 90);
        writeFile(dir, QStringLiteral("drawing.") + kind, w.bytes());
    }
    return path;
}

// A test that runs the program with a configuration folder of its own, writing into dir.
class CliSession : public ::testing::Test {
protected:
    CliRun cli(const QStringList& args) { return RunCli(args, config.path()); }
    QString out(const QString& name) const { return dir.filePath(name); }
    // The drawing's rows as fills prints them: key, objects, description.
    QList<QStringList> fills(const QString& path)
    {
        QList<QStringList> rows;
        for (const QString& line :
             cli({QStringLiteral("fills"), path}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows.append(line.split(QLatin1Char('\t')).mid(2));
        return rows;
    }

    QTemporaryDir dir;
    QTemporaryDir config;
};
