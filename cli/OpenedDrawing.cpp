/*
 * Keeps the drawing a command leaves behind in one process-wide slot. The destructor hands its
 * file and host to that slot instead of closing the file. The next constructor closes whatever the
 * slot holds through closeLeft before opening its own drawing.
 */
#include "cli/OpenedDrawing.h"

#include "cli/CliArguments.h"
#include "cli/CliOutput.h"

namespace cli {

namespace {
struct LeftDrawing {
    host::HostApplication* app = nullptr;
    std::unique_ptr<desktop::DrawingFile> file;
};

// Never freed: the process ends without freeing.
LeftDrawing& left()
{
    // This is created with new and never deleted, so no destructor closes the last drawing at
    // exit.
    static auto* drawing = new LeftDrawing;
    return *drawing;
}
}  // namespace

OpenedDrawing::OpenedDrawing(const QString& path, host::HostApplication& app, bool allowFilesOutside) : m_app(app)
{
    // This step also runs after a command that failed half-way, whose OpenedDrawing was already
    // destroyed during unwinding.
    closeLeft();
    m_file = desktop::DrawingFile::open(path, app, allowFilesOutside);
    if (!m_file->filesLeftOut().isEmpty())
        err(QStringLiteral("%1: Kresba odkazuje na soubory mimo svou složku; nebyly načteny (načte je volba %2): %3")
                .arg(path, kAllowFilesOutside, m_file->filesLeftOut().join(QStringLiteral(", "))));
}

OpenedDrawing::~OpenedDrawing()
{
    LeftDrawing& drawing = left();
    drawing.app = &m_app;
    // Moving the file leaves m_file empty. The drawing stays open until closeLeft runs.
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
