/*
 * Imports and exports palettes between palette files and the palette database at DataFileSetting,
 * each as one modal exchange. Import opens a file chooser; export opens a list of the stored
 * palettes and then a file chooser. Both go through the palette exchange code and end with a
 * message box giving the outcome. Any Error thrown along the way ends the exchange, and its
 * description is shown as a warning under the same title.
 */
#include "host/app/PaletteTransfer.h"

#include "common/Error.h"
#include "common/services/FileDialog.h"
#include "common/services/MessageBox.h"
#include "host/objectmodel/HostApplication.h"
#include "palette/exchange/FillSample.h"
#include "palette/exchange/PaletteDatabase.h"
#include "palette/exchange/PaletteFormats.h"
#include "palette/mPaletteDataFile.h"

#include <QFileInfo>
#include <QInputDialog>

namespace desktop {

namespace {
const QString kFilter =
    QStringLiteral("Palety|*.gpl;*.ase;*.soc;*.json|Palety GIMP (*.gpl)|*.gpl|Adobe Swatch Exchange (*.ase)|*.ase|"
                   "Palety LibreOffice (*.soc)|*.soc|Palety Tintomatique (*.json)|*.json");
const QString kImportTitle = QStringLiteral("Importovat paletu");
const QString kExportTitle = QStringLiteral("Exportovat paletu");
}  // namespace

void ImportPalettes(QWidget* parent, host::HostApplication& app)
{
    FileDialogRequest request;
    request.DialogTitle = kImportTitle;
    request.Filter = kFilter;
    request.mode = FileDialogRequest::Mode::Open;
    request.CancelError = false;
    // With CancelError off, a cancelled dialog returns empty text instead of throwing, so an empty
    // name ends the import quietly.
    const QString file = ShowFileDialog(request, parent);
    if (file.isEmpty())
        return;
    try {
        PaletteDatabase database(DataFileSetting());
        PaletteFile palette = ReadPaletteFile(file);
        // A file that names its palette blank is named after the file.
        if (palette.name.trimmed().isEmpty())
            palette.name = QFileInfo(file).completeBaseName();
        // The database gets a callback rather than images: for each fill it needs a sample of,
        // FillSamplePng renders one through the host application.
        database.add(palette, [&app](const FillParameters& fill) { return FillSamplePng(app, fill); });
        MsgBox(QStringLiteral("Paleta \"%1\" (%2 výplní) je uložena v databázi %3.")
                   .arg(palette.name)
                   .arg(palette.entries.size())
                   .arg(database.path()),
               vb::Information, kImportTitle);
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Exclamation, kImportTitle);
    }
}

void ExportPalette(QWidget* parent)
{
    try {
        PaletteDatabase database(DataFileSetting());
        QStringList names;
        for (const PaletteSummary& p : database.palettes())
            names.append(p.name);
        // An empty database ends here with a notice, before any chooser opens.
        if (names.isEmpty()) {
            MsgBox(QStringLiteral("V databázi nejsou uloženy žádné data"), vb::Information, kExportTitle);
            return;
        }
        bool chosen = false;
        // The list is not editable and starts on the first name, so a confirmed choice is one of
        // the stored names that find looks up below.
        const QString name =
            QInputDialog::getItem(parent, kExportTitle, QStringLiteral("Paleta:"), names, 0, false, &chosen);
        if (!chosen)
            return;
        FileDialogRequest request;
        request.DialogTitle = kExportTitle;
        request.Filter = kFilter;
        // The suggested file name is the palette name with the program's own .json extension.
        request.FileName = name + QStringLiteral(".json");
        request.mode = FileDialogRequest::Mode::Save;
        request.CancelError = false;
        const QString file = ShowFileDialog(request, parent);
        if (file.isEmpty())
            return;
        QStringList simplified;
        // WritePaletteFile lists in simplified what the target format made it simplify, and those
        // lines are appended below the confirmation.
        WritePaletteFile(database.read(database.find(name)), file, simplified);
        QString text = QStringLiteral("Paleta \"%1\" je uložena do souboru %2.").arg(name, file);
        if (!simplified.isEmpty())
            text += QStringLiteral("\r\n\r\n") + simplified.join(QStringLiteral("\r\n"));
        MsgBox(text, vb::Information, kExportTitle);
    } catch (const Error& e) {
        MsgBox(e.description(), vb::Exclamation, kExportTitle);
    }
}

}  // namespace desktop
