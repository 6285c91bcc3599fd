#pragma once
// An SVG file opened as a drawing document. The desktop program opens and saves with
//
//     std::shared_ptr<host::SvgDrawing> d = host::openSvg(path, app);   // throws Error
//     ... the add-in recolours d->document() ...
//     host::saveSvg(*d);             // or saveSvg(*d, otherPath)
//
// The file's XML tree and bytes stay with the drawing: saving rewrites only the paint of
// the objects whose fill or line changed, so everything else in the file stays as it was.
#include "host/formats/svg/SvgShapeSources.h"
#include "host/formats/svg/SvgSource.h"
#include "host/formats/svg/SvgStyle.h"
#include "host/formats/svg/SvgTagPatch.h"
#include "host/formats/svg/SvgValueTable.h"
#include "host/model/FillData.h"

#include <map>
#include <memory>
#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <unordered_map>
#include <vector>

namespace host {

class HostApplication;
class DocumentModel;
struct ShapeNode;

namespace svg {

// What a drawing object came from and how its paint was given there. Kept for every object
// of a drawing, so it is small: transforms, fills and lines are numbers into the drawing's
// tables of distinct values (most objects share them).
struct ShapeSource {
    uint32_t element = 0;  // the element whose paint is written: its place among the
                           // file's elements in document order (the root is 0)
    uint32_t instance = 0;  // the outermost <use> showing it (0: none)
    uint32_t toPoints = 0;  // the element's user units to document points
    uint32_t fill = 0;  // as read or last saved
    uint32_t line = 0;
    uint32_t fileFill = 0;  // as read from the file, before any save
    uint32_t fileLine = 0;
    double opacity = 1.0;  // the product of the opacities of the element and its ancestors
    Origin fillOrigin = Origin::Inherited;
    Origin fillOpacityOrigin = Origin::Inherited;
    Origin strokeOrigin = Origin::Inherited;
    Origin strokeOpacityOrigin = Origin::Inherited;
    Origin strokeWidthOrigin = Origin::Inherited;
    Origin fileFillOrigin = Origin::Inherited;  // as in the file, before any save
    Origin fileFillOpacityOrigin = Origin::Inherited;
};

}  // namespace svg

class SvgDrawing {
public:
    SvgDrawing();
    ~SvgDrawing();
    std::shared_ptr<DocumentModel> document() const { return m_document; }
    const QString& path() const { return m_path; }
    // True when a fill or line differs from the file.
    bool modified() const;
    // The files the drawing names that lie outside its folder and were not read.
    const QStringList& filesLeftOut() const { return m_filesLeftOut; }

    // For the reader and writer.
    svg::SvgSource& source() { return m_source; }
    svg::ShapeSources<svg::ShapeSource>& shapes() { return m_shapes; }
    uint32_t addFill(const FillData& f) { return m_fills.add(f); }
    uint32_t addLine(const LineData& l) { return m_lines.add(l); }
    uint32_t addTransform(const QTransform& t) { return m_transforms.add({t}); }
    const FillData& fill(const svg::ShapeSource& s) const { return m_fills[s.fill]; }
    const LineData& line(const svg::ShapeSource& s) const { return m_lines[s.line]; }
    const QTransform& toPoints(const svg::ShapeSource& s) const { return m_transforms[s.toPoints].t; }
    // The document's objects that are not groups, in order (the document is open).
    std::vector<const ShapeNode*> leaves() const;

private:
    friend std::shared_ptr<SvgDrawing> openSvg(const QString&, HostApplication&, const svg::SvgLimits&);
    friend void saveSvg(SvgDrawing&, const QString&);
    friend struct SvgSaver;
    svg::SvgSource m_source;
    svg::ShapeSources<svg::ShapeSource> m_shapes;
    svg::ValueTable<FillData, svg::FillHash> m_fills;
    svg::ValueTable<LineData, svg::LineHash> m_lines;
    svg::ValueTable<svg::ExactTransform, svg::TransformHash> m_transforms;
    // The file's own values of the attributes saves have changed, by element place (no
    // value: the attribute was absent), so that fills back to the file's own save as such.
    svg::ChangesByPlace m_ownAttributes;
    std::shared_ptr<DocumentModel> m_document;
    QString m_path;
    QStringList m_filesLeftOut;
};

// Opens the file as a new document of the application. A file that cannot be read safely
// throws Error with a message that names the file and the place of the fault; no document
// is created then.
std::shared_ptr<SvgDrawing> openSvg(const QString& path, HostApplication& app, const svg::SvgLimits& limits = {});
// Writes the drawing to path (its own file when empty): a new file replaces the old one
// only when it was written completely. Throws Error when it cannot be written.
void saveSvg(SvgDrawing& drawing, const QString& path = {});

}  // namespace host
