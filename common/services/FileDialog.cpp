/*
 * Shows the common file dialog through a replaceable service. ShowFileDialog picks the installed
 * service, or the built-in Qt one when none is installed. It turns an empty answer into a cancel
 * error when asked to, and appends the default suffix to a saved name that lacks it.
 * QtFilterFromVb converts the pipe-separated filter into the form the Qt dialog takes.
 */
#include "common/services/FileDialog.h"

#include "common/Error.h"

#include <QFileDialog>
#include <QStringList>

namespace {

class QtFileDialogService : public FileDialogService {
public:
    QString show(const FileDialogRequest& request, QWidget* parent) override
    {
        QFileDialog dialog(parent, request.DialogTitle, request.FileName, QtFilterFromVb(request.Filter));
        if (request.mode == FileDialogRequest::Mode::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            // The dialog's own question then names the file with the suffix it will have.
            dialog.setDefaultSuffix(request.DefaultSuffix);
            // CallerAsks turns off the dialog's own overwrite question, leaving the caller to ask
            // once the path is returned.
            dialog.setOption(QFileDialog::DontConfirmOverwrite,
                             request.overwrite == FileDialogRequest::Overwrite::CallerAsks);
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        // Only the first selected file is taken. A rejected dialog yields empty text, which
        // ShowFileDialog reads as a cancel.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
};

QtFileDialogService g_qtService;
FileDialogService* g_service = nullptr;

}  // namespace

QString QtFilterFromVb(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Reads description/pattern pairs, and a trailing description without a pattern is dropped.
    // Example: "Data|*.mdb;*.accdb" gives the patterns "*.mdb *.accdb" and the entry "Data (*.mdb
    // *.accdb)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString bracketed = QStringLiteral("(") + patterns + QLatin1Char(')');
        out << (parts[i].endsWith(bracketed) ? parts[i] : parts[i] + QLatin1Char(' ') + bracketed);
    }
    return out.join(QStringLiteral(";;"));
}

QString ShowFileDialog(const FileDialogRequest& request, QWidget* parent)
{
    FileDialogService* service = g_service ? g_service : &g_qtService;
    QString chosen = service->show(request, parent);
    if (chosen.isEmpty() && request.CancelError)
        throw Error(ErrNo::CancelError, QStringLiteral("Bylo zvoleno Storno."));
    // Example: DefaultSuffix "mdb" turns a chosen "C:/x/data" into "C:/x/data.mdb".
    // "C:/x/DATA.MDB" stays as it is, because the check ignores case.
    const QString suffix = QLatin1Char('.') + request.DefaultSuffix;
    if (!chosen.isEmpty() && request.mode == FileDialogRequest::Mode::Save && !request.DefaultSuffix.isEmpty()
        && !chosen.endsWith(suffix, Qt::CaseInsensitive))
        chosen += suffix;
    return chosen;
}

FileDialogService* setFileDialogService(FileDialogService* service)
{
    FileDialogService* previous = g_service;
    g_service = service;
    return previous;
}
