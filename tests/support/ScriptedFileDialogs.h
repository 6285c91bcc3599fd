#pragma once
#include "common/services/FileDialog.h"

#include <deque>
#include <QList>

// Records every file dialog and answers with scripted paths (empty text = the user cancels).
// With no script left it cancels.
class ScriptedFileDialogs : public FileDialogService {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    void answer(std::initializer_list<QString> paths);
    const QList<FileDialogRequest>& requests() const { return m_requests; }

    QString show(const FileDialogRequest& request, QWidget* parent) override;

private:
    QList<FileDialogRequest> m_requests;
    std::deque<QString> m_answers;
    FileDialogService* m_previous;
};
