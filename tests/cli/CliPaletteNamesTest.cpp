// Palette names on the command line: unique in the database however many processes import at
// once, and the commands that tell palettes of one name apart (rename, delete).
#include "CliProcess.h"

#include "common/db/Connection.h"
#include "palette/exchange/PaletteDatabase.h"
#include "support/ScriptedMessageBoxes.h"

#include <QDir>

namespace {

// Each test gets a fresh folder holding a two-colour palette file and the path of a database that
// does not exist yet, so the first import has to create it.
class CliPaletteNames : public ::testing::Test {
protected:
    // Writes a text palette with a header, a name line, a comment line and two colour lines, red
    // and blue.
    void SetUp() override
    {
        QFile file(gpl);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GIMP Palette\nName: Dvě barvy\n#\n255 0 0 červená\n0 0 255 modrá\n");
    }
    // Takes the arguments by value so that appending --db leaves the caller's list alone; every
    // command of a test then works on the same database file.
    CliRun cli(QStringList args)
    {
        args << QStringLiteral("--db") << database;
        return RunCli(args, config.path());
    }
    // Reads names straight from the database rather than through the command line, in the order
    // palettes() returns them.
    QStringList names()
    {
        QStringList list;
        for (const PaletteSummary& p : PaletteDatabase(database).palettes())
            list << p.name;
        return list;
    }

    ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    QTemporaryDir config;
    // Initialised from dir, which is declared above and so is constructed first; moving these two
    // fields above dir would read a folder not yet made.
    QString gpl = dir.filePath(QStringLiteral("dve.gpl"));
    QString database = dir.filePath(QStringLiteral("nova.mdb"));
};

TEST_F(CliPaletteNames, ImportsAtOnceIntoANewDatabaseCreateItOnceAndKeepNamesUnique)
{
    // Eight processes start together: four import under names of their own, four under one name.
    constexpr int kProcesses = 8;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < kProcesses; ++i) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions=" TINTO_SOURCE_DIR "/scripts/lsan.supp"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        process->setProcessEnvironment(env);
        // Odd indices all ask for "Stejná"; even ones get "Vlastní 0", "Vlastní 2", "Vlastní 4"
        // and "Vlastní 6", names no other process uses.
        const QString name = i % 2 ? QStringLiteral("Stejná") : QStringLiteral("Vlastní %1").arg(i);
        process->start(QStringLiteral(TINTO_CLI_PATH),
                       {QStringLiteral("palette"), QStringLiteral("import"), gpl, QStringLiteral("--name"), name,
                        QStringLiteral("--db"), database});
        processes.push_back(std::move(process));
    }
    int sameSucceeded = 0, created = 0;
    for (int i = 0; i < kProcesses; ++i) {
        QProcess& p = *processes[i];
        // Each process gets up to 300000 ms, five minutes, to finish.
        ASSERT_TRUE(p.waitForFinished(300000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Counted over all processes: exactly one of them may report creating the database,
        // however many started before it existed.
        created += err.count(QStringLiteral("Vytvořena nová databáze palet"));
        // Processes with a name of their own must succeed; of the four sharing one name exactly
        // one may succeed, and the others must exit 1 with the message that the name is already in
        // the database.
        if (i % 2 == 0) {
            EXPECT_EQ(p.exitCode(), 0) << i << err.toStdString();
        } else if (p.exitCode() == 0) {
            ++sameSucceeded;
        } else {
            EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("Paleta \"Stejná\" v databázi"))) << err.toStdString();
        }
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(sameSucceeded, 1);
    QStringList stored = names();
    // Sorted because this test does not depend on the order palettes() gives.
    stored.sort();
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("Stejná"), QStringLiteral("Vlastní 0"), QStringLiteral("Vlastní 2"),
                           QStringLiteral("Vlastní 4"), QStringLiteral("Vlastní 6")}));
    // No half-made database is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(CliPaletteNames, RenameAndDeleteUntanglePalettesOfOneName)
{
    // The first import creates the database, holding the imported palette with its two fills.
    ASSERT_EQ(cli({QStringLiteral("palette"), QStringLiteral("import"), gpl, QStringLiteral("--name"),
                   QStringLiteral("Stejná")})
                  .status,
              0);
    {
        // A database written before names were unique: three palettes of one name.
        db::Connection c;
        // A direct connection inserts two more rows named "Stejná", with descriptions "kopie 0"
        // and "kopie 1" and a count of 0, without going through the name check; the block ends
        // before the command line opens the file again.
        c.Open(database);
        for (int i = 0; i < 2; ++i)
            c.Execute(QStringLiteral("INSERT INTO TFillGroup (Name, Description, Count) VALUES ('Stejná', ?, 0)"),
                      {QStringLiteral("kopie %1").arg(i)});
    }
    // With three palettes of one name, show refuses with status 1 and points to palette rename as
    // the way out.
    const CliRun shown = cli({QStringLiteral("palette"), QStringLiteral("show"), QStringLiteral("Stejná")});
    EXPECT_EQ(shown.status, 1);
    EXPECT_TRUE(shown.err.contains(QStringLiteral("palette rename"))) << shown.err.toStdString();

    // Each acts on the oldest of the name: the imported palette with its fills goes first.
    EXPECT_EQ(
        cli({QStringLiteral("palette"), QStringLiteral("rename"), QStringLiteral("Stejná"), QStringLiteral("Šedá")})
            .status,
        0);
    // Rename moved the imported palette to "Šedá", so this delete removes the next oldest, "kopie
    // 0", and "kopie 1" alone keeps the name.
    EXPECT_EQ(cli({QStringLiteral("palette"), QStringLiteral("delete"), QStringLiteral("Stejná")}).status, 0);
    const CliRun one = cli({QStringLiteral("palette"), QStringLiteral("show"), QStringLiteral("Stejná")});
    EXPECT_EQ(one.status, 0) << one.err.toStdString();
    // show prints the name and description first, separated by a tab.
    EXPECT_TRUE(one.out.startsWith(QStringLiteral("Stejná\tkopie 1"))) << one.out.toStdString();
    const CliRun renamed = cli({QStringLiteral("palette"), QStringLiteral("show"), QStringLiteral("Šedá")});
    // The renamed palette is the imported one, and its two colours show up as the count 2.
    EXPECT_TRUE(renamed.out.contains(QStringLiteral("2\t"))) << renamed.out.toStdString();

    // Calls refused, and what stays.
    struct Case {
        QStringList args;
        int status;
        QString message;
    };
    // Each case is prefixed with "palette" below; status 1 marks a refusal by the database, such
    // as a taken, unknown or 31-character name, and status 2 marks a refused call, such as a blank
    // name, a missing name or no subcommand.
    const QList<Case> cases{
        {{QStringLiteral("rename"), QStringLiteral("Šedá"), QStringLiteral("Stejná")}, 1, QStringLiteral("již je")},
        {{QStringLiteral("rename"), QStringLiteral("Šedá"), QStringLiteral("  ")}, 2, QStringLiteral("prázdný")},
        {{QStringLiteral("rename"), QStringLiteral("Šedá"), QString(31, QLatin1Char('x'))},
         1,
         QStringLiteral("1 až 30 znaků")},
        {{QStringLiteral("rename"), QStringLiteral("Není"), QStringLiteral("Nová")}, 1, QStringLiteral("není")},
        {{QStringLiteral("delete"), QStringLiteral("Není")}, 1, QStringLiteral("není")},
        {{QStringLiteral("delete")}, 2, QStringLiteral("jedné palety")},
        {{QStringLiteral("import"), gpl, QStringLiteral("--name"), QStringLiteral(" ")},
         2,
         QStringLiteral("nesmí být prázdný")},
        {{}, 2, QStringLiteral("list, show, export, import, rename, delete")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // Every case goes through cli, so it runs against the same database as the steps above.
        const CliRun run = cli(QStringList{QStringLiteral("palette")} + c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // None of the refused calls changed anything: the two palettes left by rename and delete are
    // still the only ones.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Stejná"), QStringLiteral("Šedá")}));

    // Listed in Czech order: "Šedá" after "Stejná" (Š follows S), "Zelená" after both.
    ASSERT_EQ(cli({QStringLiteral("palette"), QStringLiteral("import"), gpl, QStringLiteral("--name"),
                   QStringLiteral("Zelená")})
                  .status,
              0);
    // list prints one palette per line, with the name as the first tab-separated field.
    const CliRun list = cli({QStringLiteral("palette"), QStringLiteral("list")});
    QStringList listed;
    for (const QString& line : list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        listed << line.section(QLatin1Char('\t'), 0, 0);
    // Plain code-point order would give "Stejná", "Zelená", "Šedá", because Š (U+0160) comes after
    // Z (U+005A); the expected order shows Czech collation is used.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Stejná"), QStringLiteral("Šedá"), QStringLiteral("Zelená")}));
}

}  // namespace
