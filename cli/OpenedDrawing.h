#pragma once
// A drawing opened for one command and closed again when the command is done with it, also
// when the command fails half-way: a batch goes on without the drawings it left behind.
#include "host/app/DrawingFile.h"
#include "host/model/HostApplication.h"

#include <memory>

namespace cli {

class OpenedDrawing {
public:
    OpenedDrawing(const QString& path, host::HostApplication& app)
        : m_app(app)
        , m_file(desktop::DrawingFile::open(path, app))
    {
    }
    ~OpenedDrawing() { m_app.closeDocument(*m_file->document()); }
    OpenedDrawing(const OpenedDrawing&) = delete;
    OpenedDrawing& operator=(const OpenedDrawing&) = delete;

    desktop::DrawingFile& file() { return *m_file; }
    host::DocumentModel& model() { return *m_file->document(); }
    std::shared_ptr<word::Document> document() { return m_app.document(m_file->document()); }

private:
    host::HostApplication& m_app;
    std::unique_ptr<desktop::DrawingFile> m_file;
};

}  // namespace cli
