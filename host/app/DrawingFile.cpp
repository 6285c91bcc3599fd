#include "host/app/DrawingFile.h"

#include "common/Error.h"
#include "host/formats/SvgDrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace desktop {

std::function<void(const QString&)>& DrawingFile::beforeRename()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

DrawingFile::DrawingFile(std::shared_ptr<host::SvgDrawing> drawing, QString path)
    : m_drawing(std::move(drawing)), m_path(std::move(path))
{
}

DrawingFile::~DrawingFile() = default;

std::unique_ptr<DrawingFile> DrawingFile::open(const QString& path, host::HostApplication& app)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    auto drawing = host::openSvg(absolute, app);
    return std::unique_ptr<DrawingFile>(new DrawingFile(std::move(drawing), absolute));
}

std::shared_ptr<host::DocumentModel> DrawingFile::document() const
{
    return m_drawing->document();
}

bool DrawingFile::modified() const
{
    return m_unsaved || m_drawing->modified();
}

void DrawingFile::save(const QString& requested)
{
    const QString target = QFileInfo(requested.isEmpty() ? m_path : requested).absoluteFilePath();
    const QFileInfo info(target);
    // A free name beside the target: the rename then stays within one file system.
    QString fresh;
    {
        QTemporaryFile reserve(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw Error(ErrNo::PathFileAccess,
                        QStringLiteral("Soubor %1 nelze uložit: %2").arg(QDir::toNativeSeparators(target), reserve.errorString()));
        fresh = reserve.fileName();
    }
    try {
        host::saveSvg(*m_drawing, fresh);
        if (auto& hook = beforeRename())
            hook(fresh);
        if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0)
            throw Error(ErrNo::PathFileAccess,
                        QStringLiteral("Soubor %1 nelze uložit: nový soubor nelze přejmenovat.").arg(QDir::toNativeSeparators(target)));
    } catch (...) {
        QFile::remove(fresh);
        m_unsaved = true;
        throw;
    }
    m_unsaved = false;
    m_path = target;
}

}  // namespace desktop
