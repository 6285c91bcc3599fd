#pragma once
// A drawing opened for one command. It is closed when the next drawing is opened, also when
// the command failed half-way: a batch goes on without the drawings it left behind. The last
// drawing of a run is left to the end of the process, which ends without freeing (main), so
// that a large drawing's objects are not taken apart one by one just before exit.
#include "host/app/DrawingFile.h"
#include "host/objectmodel/HostApplication.h"

#include <memory>

namespace cli {

class OpenedDrawing {
public:
    // allowFilesOutside: the files the drawing names are read from outside its folder too;
    // without it, files left out are told on standard error.
    OpenedDrawing(const QString& path, host::HostApplication& app, bool allowFilesOutside = false);
    ~OpenedDrawing();
    OpenedDrawing(const OpenedDrawing&) = delete;
    OpenedDrawing& operator=(const OpenedDrawing&) = delete;

    desktop::DrawingFile& file() { return *m_file; }
    std::shared_ptr<host::DocumentModel> model() { return m_file->document(); }

private:
    // Closes the drawing a command left, if any.
    static void closeLeft();

    host::HostApplication& m_app;
    std::unique_ptr<desktop::DrawingFile> m_file;
};

}  // namespace cli
