#pragma once
// An SVG file opened as a drawing document. The desktop program opens and saves with
//
//     std::shared_ptr<host::SvgDrawing> d = host::openSvg(path, app);   // throws Error
//     ... the add-in recolours d->document() ...
//     host::saveSvg(*d);             // or saveSvg(*d, otherPath)
//
// The file's XML tree and bytes stay with the drawing: saving rewrites only the paint of
// the objects whose fill or line changed, so everything else in the file stays as it was.
#include "host/formats/SvgSource.h"
#include "host/formats/SvgStyle.h"
#include "host/model/FillData.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace host {

class HostApplication;
class DocumentModel;
struct ShapeNode;

namespace svg {

// What a drawing object came from and how its paint was given there.
struct ShapeSource {
    pugi::xml_node element;      // the element whose paint is written
    double opacity = 1.0;        // the product of the opacities of the element and its ancestors
    QTransform toPoints;         // the element's user units to document points
    Origin fillOrigin = Origin::Inherited;
    Origin fillOpacityOrigin = Origin::Inherited;
    Origin strokeOrigin = Origin::Inherited;
    Origin strokeOpacityOrigin = Origin::Inherited;
    Origin strokeWidthOrigin = Origin::Inherited;
    FillData fill;               // as read or last saved
    LineData line;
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

    // For the reader and writer.
    svg::SvgSource& source() { return m_source; }
    QHash<const ShapeNode*, svg::ShapeSource>& shapes() { return m_shapes; }

private:
    friend std::shared_ptr<SvgDrawing> openSvg(const QString&, HostApplication&, const svg::SvgLimits&);
    friend void saveSvg(SvgDrawing&, const QString&);
    svg::SvgSource m_source;
    QHash<const ShapeNode*, svg::ShapeSource> m_shapes;
    std::shared_ptr<DocumentModel> m_document;
    QString m_path;
};

// Opens the file as a new document of the application. A file that cannot be read safely
// throws Error with a message that names the file and the place of the fault; no document
// is created then.
std::shared_ptr<SvgDrawing> openSvg(const QString& path, HostApplication& app, const svg::SvgLimits& limits = {});
// Writes the drawing to path (its own file when empty): a new file replaces the old one
// only when it was written completely. Throws Error when it cannot be written.
void saveSvg(SvgDrawing& drawing, const QString& path = {});

}  // namespace host
