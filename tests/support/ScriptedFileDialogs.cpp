/*
 * Installed as the file dialog service from construction to destruction; show logs each request
 * and hands out queued paths first in, first out.
 */
#include "ScriptedFileDialogs.h"

ScriptedFileDialogs::ScriptedFileDialogs() : m_previous(setFileDialogService(this))
{
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    setFileDialogService(m_previous);
}

void ScriptedFileDialogs::answer(std::initializer_list<QString> paths)
{
    m_answers.insert(m_answers.end(), paths.begin(), paths.end());
}

QString ScriptedFileDialogs::show(const FileDialogRequest& request, QWidget*)
{
    m_requests.push_back(request);
    // An empty queue answers with empty text, which means cancel.
    if (m_answers.empty())
        return {};
    QString path = m_answers.front();
    m_answers.pop_front();
    return path;
}
