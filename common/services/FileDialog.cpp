#include "common/services/FileDialog.h"

#include "common/Error.h"

#include <QFileDialog>
#include <QStringList>

namespace {

class QtFileDialogService : public FileDialogService {
public:
    QString show(const FileDialogRequest& request, QWidget* parent) override
    {
        const QString filter = QtFilterFromVb(request.Filter);
        if (request.mode == FileDialogRequest::Mode::Save)
            return QFileDialog::getSaveFileName(parent, request.DialogTitle, request.FileName, filter, nullptr,
                                                QFileDialog::DontConfirmOverwrite);
        return QFileDialog::getOpenFileName(parent, request.DialogTitle, request.FileName, filter);
    }
};

QtFileDialogService g_qtService;
FileDialogService* g_service = nullptr;

}  // namespace

QString QtFilterFromVb(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString ShowFileDialog(const FileDialogRequest& request, QWidget* parent)
{
    FileDialogService* service = g_service ? g_service : &g_qtService;
    const QString chosen = service->show(request, parent);
    if (chosen.isEmpty() && request.CancelError)
        throw Error(ErrNo::CancelError, QStringLiteral("Bylo zvoleno Storno."));
    return chosen;
}

FileDialogService* setFileDialogService(FileDialogService* service)
{
    FileDialogService* previous = g_service;
    g_service = service;
    return previous;
}
