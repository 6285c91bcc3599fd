#include "cli/OpenedDrawing.h"

namespace cli {

namespace {
struct LeftDrawing {
    host::HostApplication* app = nullptr;
    std::unique_ptr<desktop::DrawingFile> file;
};

// Never freed: the process ends without freeing.
LeftDrawing& left()
{
    static auto* drawing = new LeftDrawing;
    return *drawing;
}
}  // namespace

OpenedDrawing::OpenedDrawing(const QString& path, host::HostApplication& app) : m_app(app)
{
    closeLeft();
    m_file = desktop::DrawingFile::open(path, app);
}

OpenedDrawing::~OpenedDrawing()
{
    LeftDrawing& drawing = left();
    drawing.app = &m_app;
    drawing.file = std::move(m_file);
}

void OpenedDrawing::closeLeft()
{
    LeftDrawing& drawing = left();
    if (!drawing.file)
        return;
    drawing.app->closeDocument(*drawing.file->document());
    drawing.file.reset();
}

}  // namespace cli
