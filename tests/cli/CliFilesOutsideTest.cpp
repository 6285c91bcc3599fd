// The command line reads the files a drawing names outside its folder only when asked
// (--allow-files-outside); without it the drawing is drawn without them and standard error says
// which were left out.
#include "CliProcess.h"

#include <QDir>
#include <QImage>

TEST(CliFilesOutside, APictureOutsideIsDrawnOnlyWhenAllowed)
{
    QTemporaryDir dir, config;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("drawing")));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("outside.png"))));
    const QString drawing = writeFile(dir, QStringLiteral("drawing/d.svg"),
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                                      "<image id=\"i\" width=\"40\" height=\"40\" href=\"../outside.png\"/></svg>");
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    const QString note = QStringLiteral("d.svg: Kresba odkazuje na soubory mimo svou složku; nebyly načteny");

    const QStringList render{QStringLiteral("render"), drawing, QStringLiteral("-o"), png};
    CliRun run = RunCli(render, config.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(note)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("../outside.png"))) << run.err.toStdString();
    EXPECT_EQ(QImage(png).pixelColor(20, 20), QColor(Qt::white));

    run = RunCli(render + QStringList{QStringLiteral("--allow-files-outside")}, config.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(note)) << run.err.toStdString();
    EXPECT_EQ(QImage(png).pixelColor(20, 20), QColor(Qt::red));

    // Taken by every command that opens drawings, refused by the others.
    run = RunCli({QStringLiteral("fills"), drawing, QStringLiteral("--allow-files-outside")}, config.path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    run = RunCli({QStringLiteral("palette"), QStringLiteral("list"), QStringLiteral("--allow-files-outside")},
                 config.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--allow-files-outside"))) << run.err.toStdString();
    run = RunCli({QStringLiteral("--help")}, config.path());
    EXPECT_TRUE((run.out + run.err).contains(QStringLiteral("--allow-files-outside")));
}
