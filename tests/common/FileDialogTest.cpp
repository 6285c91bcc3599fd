// The common file dialog: filters as Qt writes them, the suffix a save name gets, and who asks
// before an existing file is replaced.
#include "common/services/FileDialog.h"
#include "common/Error.h"
#include "support/ScriptedFileDialogs.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

// A VB filter alternates description and patterns separated by "|". Each pair becomes "description
// (patterns)" with ";" turned into spaces, and the pairs are joined by ";;". A description that
// already shows its patterns in parentheses does not get them twice.
TEST(FileDialog, FilterNamesEachPatternOnce)
{
    const struct {
        const char* vb;
        const char* qt;
    } cases[] = {
        {"Databáze Access (*.mdb)|*.mdb", "Databáze Access (*.mdb)"},
        {"Databáze Access|*.mdb", "Databáze Access (*.mdb)"},
        {"Kresby|*.svg;*.wmf|Vše (*.*)|*.*", "Kresby (*.svg *.wmf);;Vše (*.*)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFilterFromVb(QString::fromUtf8(c.vb)), QString::fromUtf8(c.qt)) << c.vb;
}

// The default suffix is added only when the final suffix differs from it, compared without case:
// "v1.2" gets ".mdb", and ".mdb.bak" gets ".mdb" because only ".bak" counts.
TEST(FileDialog, ASaveNameGetsTheSuffixItLacks)
{
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"/tmp/palety", "/tmp/palety.mdb"},
        {"/tmp/palety.mdb", "/tmp/palety.mdb"},
        {"/tmp/PALETY.MDB", "/tmp/PALETY.MDB"},
        {"/tmp/palety v1.2", "/tmp/palety v1.2.mdb"},
        {"/tmp/palety.mdb.bak", "/tmp/palety.mdb.bak.mdb"},
    };
    // Each answer() gives the next ShowFileDialog call its result.
    ScriptedFileDialogs dialogs;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.DefaultSuffix = QStringLiteral("mdb");
    for (const auto& c : cases) {
        dialogs.answer({QString::fromUtf8(c.typed)});
        EXPECT_EQ(ShowFileDialog(request), QString::fromUtf8(c.chosen)) << c.typed;
    }
    dialogs.answer({QString()});
    EXPECT_THROW(ShowFileDialog(request), Error) << "cancelled: nothing to add a suffix to";
    // An opened name is taken as named, with no suffix added.
    request.mode = FileDialogRequest::Mode::Open;
    dialogs.answer({QStringLiteral("/tmp/palety")});
    EXPECT_EQ(ShowFileDialog(request), QStringLiteral("/tmp/palety")) << "an opened file is taken as named";
}

// The real dialog: it asks before replacing unless its caller asks itself.
TEST(FileDialog, TheDialogAsksBeforeReplacingUnlessTheCallerDoes)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("stara.mdb"));
    QFile(existing).open(QIODevice::WriteOnly);
    // The same save runs in both modes; only in DialogAsks may the replace prompt appear.
    for (auto overwrite : {FileDialogRequest::Overwrite::DialogAsks, FileDialogRequest::Overwrite::CallerAsks}) {
        const bool dialogAsks = overwrite == FileDialogRequest::Overwrite::DialogAsks;
        SCOPED_TRACE(dialogAsks ? "dialog asks" : "caller asks");
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Save;
        request.overwrite = overwrite;
        request.DefaultSuffix = QStringLiteral("mdb");
        request.CancelError = false;
        request.Filter = QStringLiteral("Databáze Access (*.mdb)|*.mdb");
        // The dialog opens in the temporary folder, so "stara" resolves beside the existing file.
        request.FileName = dir.path();
        bool asked = false;
        // ShowFileDialog blocks in the dialog's modal loop; a zero timer fires inside that loop,
        // once the dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Databáze Access (*.mdb)")});
            dialog->selectFile(QStringLiteral("stara"));  // the suffix is the dialog's to add
            // Queued before accept, this timer fires inside the replace prompt's modal loop if
            // accept opens one. If no prompt opens, no box is found and asked stays false.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = box->text().contains(QStringLiteral("stara.mdb"));
                    box->button(QMessageBox::Yes)->click();
                }
            });
            // A direct call runs accept synchronously, and the suffix check and any replace prompt
            // happen inside it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
        // In both modes the result is the existing file with the added suffix.
        EXPECT_EQ(ShowFileDialog(request), existing);
        EXPECT_EQ(asked, dialogAsks);
    }
}
