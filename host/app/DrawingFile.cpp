/*
 * Holds one opened drawing, either an SvgDrawing or a metafile read into a DocumentModel, together
 * with its path. open chooses which one by the file suffix. modified combines a failed-save flag
 * with the SVG drawing's own state or, for a metafile, a flag set by its fill and line signals.
 * save writes SVG in both cases, and only after it succeeds does it take the target as the file's
 * path.
 */
#include "host/app/DrawingFile.h"

#include "common/Error.h"
#include "host/formats/metafile/MetafileDrawing.h"
#include "host/formats/svg/SvgDrawing.h"
#include "host/model/DocumentModel.h"

#include <QFileInfo>

namespace desktop {

DrawingFile::DrawingFile(std::shared_ptr<host::SvgDrawing> drawing, QString path)
    : m_drawing(std::move(drawing))
    , m_path(std::move(path))
{
}

DrawingFile::DrawingFile(std::shared_ptr<host::DocumentModel> metafile, QString path)
    : m_metafile(std::move(metafile))
    , m_path(std::move(path))
{
    // The lambda holds its own copy of the shared flag, so the flag stays valid even if the
    // document emits after this DrawingFile is gone. The document itself is the connection
    // context, so the connections end when the document does.
    auto changed = m_metafileChanged;
    auto mark = [changed] { *changed = true; };
    QObject::connect(m_metafile.get(), &host::DocumentModel::fillChanged, m_metafile.get(), mark);
    QObject::connect(m_metafile.get(), &host::DocumentModel::lineChanged, m_metafile.get(), mark);
}

DrawingFile::~DrawingFile() = default;

namespace {
bool isMetafile(const QString& path)
{
    // The comparison ignores case: "PLAN.EMF" gives "emf".
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("wmf") || suffix == QLatin1String("emf");
}
}  // namespace

std::unique_ptr<DrawingFile> DrawingFile::open(const QString& path, host::HostApplication& app, bool allowFilesOutside)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A metafile names no other files.
    if (isMetafile(absolute))
        return std::unique_ptr<DrawingFile>(new DrawingFile(host::openMetafile(absolute, app), absolute));
    host::svg::SvgLimits options;
    options.allowFilesOutside = allowFilesOutside;
    auto drawing = host::openSvg(absolute, app, options);
    return std::unique_ptr<DrawingFile>(new DrawingFile(std::move(drawing), absolute));
}

std::shared_ptr<host::DocumentModel> DrawingFile::document() const
{
    return m_drawing ? m_drawing->document() : m_metafile;
}

QStringList DrawingFile::filesLeftOut() const
{
    return m_drawing ? m_drawing->filesLeftOut() : QStringList();
}

bool DrawingFile::modified() const
{
    // After a failed save the drawing counts as modified, whatever the drawing itself reports.
    return m_unsaved || (m_drawing ? m_drawing->modified() : *m_metafileChanged);
}

bool DrawingFile::needsSvgPath() const
{
    return m_metafile && !m_savedAsSvg;
}

// Example: "/d/pic.v2.wmf" gives "/d/pic.v2.svg"; completeBaseName keeps every dot except the last
// one.
QString DrawingFile::proposedSvgPath() const
{
    const QFileInfo info(m_path);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".svg");
}

void DrawingFile::write(const QString& file) const
{
    if (m_drawing)
        host::saveSvg(*m_drawing, file);
    else
        host::saveMetafileAsSvg(*m_metafile, file);
}

void DrawingFile::save(const QString& requested)
{
    // Saving with no path would overwrite the metafile itself with SVG, so a name must be given.
    if (requested.isEmpty() && needsSvgPath())
        throw Error(ErrNo::PathFileAccess, QStringLiteral("Metasoubor se ukládá jako kresba SVG: zvolte její název."));
    const QString target = QFileInfo(requested.isEmpty() ? m_path : requested).absoluteFilePath();
    try {
        // When writing fails the drawing is marked unsaved and the error goes on to the caller.
        // The path and the saved flags keep their old values.
        write(target);
    } catch (...) {
        m_unsaved = true;
        throw;
    }
    m_unsaved = false;
    *m_metafileChanged = false;
    // After the first successful save a metafile is SVG at its new path, so needsSvgPath() becomes
    // false and later saves go straight to that path.
    m_savedAsSvg = m_metafile != nullptr;
    m_path = target;
}

}  // namespace desktop
