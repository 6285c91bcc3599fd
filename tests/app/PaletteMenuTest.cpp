// Nástroje › Palety › Importovat... / Exportovat...: palette files to and from the palette
// database the palette dialogs use.
#include "AppSession.h"

#include "common/services/Settings.h"
#include "palette/exchange/PaletteDatabase.h"
#include "palette/exchange/PaletteFormats.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMenu>

namespace {

// Each test works on its own copy of the built palette database: the file is copied into the test
// folder, given owner read and write permissions so an import can add to it, and named in the
// Database/FileName setting, all before start(false) opens the window.
class PaletteMenu : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        // Without the built database there is nothing to import into, so the whole test stops
        // here.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TINTO_BINARY_DIR "/Data/fill.mdb"), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        SaveSetting(QStringLiteral("Database"), QStringLiteral("FileName"), database);
        start(false);
    }

    // answer() supplies the paths that the next file dialog returns, so triggering an action needs
    // no user.
    ScriptedFileDialogs files;
    // This is built from the fixture's temporary folder, so each test writes to a separate copy of
    // fill.mdb.
    QString database = dir.filePath(QStringLiteral("fill.mdb"));
};

TEST_F(PaletteMenu, ToolsPalettesImportsAFileAndExportsAPalette)
{
    auto* palettes = window->findChild<QMenu*>(QStringLiteral("mnuPalettes"));
    ASSERT_NE(palettes, nullptr);
    EXPECT_EQ(palettes->title(), QStringLiteral("&Palety"));
    // The menu holds exactly these two actions, import first.
    EXPECT_EQ(palettes->actions(), (QList<QAction*>{action("mnuPaletteImport"), action("mnuPaletteExport")}));

    const QString gpl = dir.filePath(QStringLiteral("brand.gpl"));
    {
        QFile f(gpl);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // In the GPL text, the "#" line becomes the palette's description and each colour line
        // becomes one fill, named or not, which gives the "2 výplní" in the report. For example,
        // 214 0 42 is stored as 214 | (42 << 16) = 2752726, with red in the low byte and blue in
        // bits 16 to 23.
        f.write("GIMP Palette\nName: Značka\n# Firemní barvy\n214 0 42 Červená\n40 40 40\n");
    }
    files.answer({gpl});
    action("mnuPaletteImport")->trigger();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Paleta \"Značka\" (2 výplní) je uložena v databázi %1.").arg(database));
    {
        // The block destroys this PaletteDatabase before the export runs.
        PaletteDatabase db(database);
        const PaletteFile read = db.read(db.find(QStringLiteral("Značka")));
        ASSERT_EQ(read.entries.size(), 2);
        EXPECT_EQ(read.entries[0].fill.ForeColorRGB, 214 | (42 << 16));
        EXPECT_EQ(read.description, QStringLiteral("Firemní barvy"));
        EXPECT_FALSE(read.entries[0].preview.isEmpty());
    }

    const QString ase = dir.filePath(QStringLiteral("sunset.ase"));
    // The export dialog's combo box chooses which palette to write. Accepting the dialog is
    // followed by the file dialog, which returns the .ase path.
    onModal([](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        combo->setCurrentText(QStringLiteral("Západ slunce"));
        qobject_cast<QDialog*>(w)->accept();
    });
    files.answer({ase});
    action("mnuPaletteExport")->trigger();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(
        boxes.last().text.startsWith(QStringLiteral("Paleta \"Západ slunce\" je uložena do souboru %1.").arg(ase)));
    // A gradient fill cannot go into the file as it is, so it is written as a single colour and
    // the report names it.
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Výplň 1 (přechod) zjednodušena na barvu #ffcc66.")));
    EXPECT_EQ(ReadPaletteFile(ase).entries.size(), 4);
}

TEST_F(PaletteMenu, AFileThatIsNoPaletteIsReportedAndAddsNothing)
{
    // The content is well-formed XML but not a palette, and the .soc extension sends it to the
    // parser that expects a color-table root.
    const QString bad = dir.filePath(QStringLiteral("bad.soc"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<svg/>");
    }
    // The count is read through a fresh handle before and after, so a failed import must leave the
    // database unchanged.
    const int before = PaletteDatabase(database).palettes().size();
    files.answer({bad});
    action("mnuPaletteImport")->trigger();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Soubor %1 není platná paleta: kořenový prvek není color-table.").arg(bad));
    EXPECT_EQ(PaletteDatabase(database).palettes().size(), before);
}

}  // namespace
