// The program as a user starts it: its command line, and a tree made by `cmake --install` into
// a temporary prefix that starts, registers its add-in and finds its palette database.
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Outcome of one run. code stays -1 when the program did not exit normally. After a timeout, out
// and err also stay empty.
struct Finished {
    int code = -1;
    QString out;
    QString err;
};

// Runs a program to its end (a minute at most) with the environment given on top of ours.
Finished run(const QString& program, const QStringList& args, const QProcessEnvironment& extra = {})
{
    QProcess p;
    // Starts from this process's environment so PATH and the rest still apply. Any key in extra
    // replaces the entry of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // If waitForFinished gives up after 60000 ms, the process is killed and waited for so no child
    // outlives the test. The empty Finished then reports code -1.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // An abnormal exit is reported as -1 instead of its exit code, which Qt gives meaning only
    // after a normal exit.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// TINTO_BINARY_DIR is a string literal supplied at compile time and pasted in front of the program
// file name.
const QString kBuiltProgram = QStringLiteral(TINTO_BINARY_DIR "/tintomatique");

// No display at all: answering on the console must not need one.
QProcessEnvironment withoutDisplay()
{
    // Selects the xcb platform on a display number the test treats as absent, so any attempt to
    // open a window would make the run fail.
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9999"));
    return env;
}

}  // namespace

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay)
{
    // The help output must exit with 0 and list each option, including the line that names the
    // SVG, WMF and EMF drawing formats.
    const Finished help = run(kBuiltProgram, {QStringLiteral("--help")}, withoutDisplay());
    EXPECT_EQ(help.code, 0) << qPrintable(help.err);
    for (const char* text : {"--version", "--register <modul>", "--check-install", "Kresby SVG, WMF nebo EMF"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(text))) << text << "\n" << qPrintable(help.out);
    EXPECT_FALSE(help.out.contains(QStringLiteral("nebyl nalezen")));

    const Finished version = run(kBuiltProgram, {QStringLiteral("--version")}, withoutDisplay());
    EXPECT_EQ(version.code, 0);
    // Only the start of the output is checked, so more text may follow the version number.
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("Tintomatique 1.0.0"))) << qPrintable(version.out);
}

TEST(CommandLine, AMistakeIsNamedNotOpenedAsADrawing)
{
    // This call alone gets the offscreen platform. The check therefore holds whether or not the
    // program needs a platform before it rejects the option.
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Finished unknown = run(kBuiltProgram, {QStringLiteral("--nesmysl")}, env);
    // Any non-zero code passes here, but the option without its value below must give exactly 1.
    // Each error text must name the option.
    EXPECT_NE(unknown.code, 0);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("nesmysl"))) << qPrintable(unknown.err);
    // A known option without its value needs no display to be told.
    const Finished noValue = run(kBuiltProgram, {QStringLiteral("--register")}, withoutDisplay());
    EXPECT_EQ(noValue.code, 1);
    EXPECT_TRUE(noValue.err.contains(QStringLiteral("register"))) << qPrintable(noValue.err);
}

TEST(Install, AnInstalledProgramFindsItsAddInAndPaletteDatabase)
{
    // Needs cmake on PATH. The install copies from the build tree into a fresh temporary prefix,
    // which QTemporaryDir deletes when the test ends.
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    ASSERT_FALSE(cmake.isEmpty());
    QTemporaryDir root;
    const QString prefix = root.filePath(QStringLiteral("usr"));
    const Finished install =
        run(cmake, {QStringLiteral("--install"), QStringLiteral(TINTO_BINARY_DIR), QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(install.code, 0) << qPrintable(install.out + install.err);

    // Where a Linux desktop looks for them.
    const QDir usr(prefix);
    // Each listed path must exist under the prefix as a regular file, not a directory or a missing
    // link.
    for (const char* file :
         {"bin/tintomatique", "bin/tintomatique-cli", "share/applications/tintomatique.desktop",
          "share/icons/hicolor/scalable/apps/tintomatique.svg", "share/icons/hicolor/64x64/apps/tintomatique.png"})
        EXPECT_TRUE(QFileInfo(usr.filePath(QString::fromLatin1(file))).isFile()) << file;
    QFile desktop(usr.filePath(QStringLiteral("share/applications/tintomatique.desktop")));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QByteArray entry = desktop.readAll();
    // The desktop entry lines are matched as substrings, so their order and any other lines in the
    // file do not matter.
    for (const char* line : {"Exec=tintomatique %F", "Icon=tintomatique",
                             "MimeType=image/svg+xml;image/wmf;image/x-wmf;image/emf;image/x-emf;"})
        EXPECT_TRUE(entry.contains(line)) << line;

    // A user who never registered anything: the first start registers the installed add-in.
    QProcessEnvironment env;
    // HOME and both XDG directories point inside the temporary root. The run thus sees a user with
    // no earlier settings and leaves the real user's settings untouched.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("home/.local/share")));
    // The first start finds nothing registered. The second start must give the same report once a
    // registration already exists.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const Finished check =
            run(usr.filePath(QStringLiteral("bin/tintomatique")), {QStringLiteral("--check-install")}, env);
        EXPECT_EQ(check.code, 0) << qPrintable(check.out + check.err);
        // canonicalFilePath resolves any symlinks in the temporary path, so the expected directory
        // is the resolved form of prefix/lib.
        const QString addInDir = QFileInfo(prefix).canonicalFilePath() + QStringLiteral("/lib");
        EXPECT_TRUE(check.out.contains(QStringLiteral("Doplněk Tintomatique: ") + addInDir)) << qPrintable(check.out);
        EXPECT_TRUE(check.out.contains(QStringLiteral("(připojen)"))) << qPrintable(check.out);
        EXPECT_TRUE(check.out.contains(QStringLiteral("/tintomatique/Data/fill.mdb (nalezena)")))
            << qPrintable(check.out);
    }

    // The command-line program finds the same palette database.
    const Finished palettes = run(usr.filePath(QStringLiteral("bin/tintomatique-cli")),
                                  {QStringLiteral("palette"), QStringLiteral("list")}, env);
    EXPECT_EQ(palettes.code, 0) << qPrintable(palettes.out + palettes.err);
    // Any non-empty listing passes. Its content is not checked.
    EXPECT_FALSE(palettes.out.trimmed().isEmpty());
}
