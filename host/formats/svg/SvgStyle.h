#pragma once
// The computed style of an element: presentation attributes, then <style> rules, then the
// style attribute (then !important rules and declarations), inheritance from the parent.
#include "host/formats/svg/SvgPaint.h"
#include "host/formats/svg/SvgShapeAttributes.h"
#include "host/formats/svg/SvgStyleSheet.h"

#include "host/formats/xml/XmlTree.h"
#include <memory>
#include <optional>
#include <QString>
#include <vector>

namespace host::svg {

// The text and marker properties, which most elements never set: one block shared by the
// styles that have the same values, made on the first change.
struct SvgTextMarkers {
    QString fontFamily = QStringLiteral("Times New Roman");  // as other renderers start
    QString textAnchor;
    // The ids of the markers on a path's first, middle and last vertices; none: empty.
    QString markerStart, markerMid, markerEnd;
    QString baselineShift;  // as written; text reads it against its font size (not inherited)
};

// Where an element's own value of a property came from; writing back changes it there.
enum class Origin : uint8_t { Inherited, Attribute, Sheet, SheetImportant, StyleAttribute };

struct SvgStyle {
    SvgPaint fill = SvgPaint::ofColor(Qt::black);
    double fillOpacity = 1.0;
    bool evenOdd = false;
    SvgPaint stroke;  // none
    double strokeOpacity = 1.0;
    double strokeWidth = 1.0;  // user units
    std::vector<double> dashes;
    double dashOffset = 0.0;
    Qt::PenJoinStyle lineJoin = Qt::SvgMiterJoin;
    Qt::PenCapStyle lineCap = Qt::FlatCap;
    double miterLimit = 4.0;
    QColor color = Qt::black;
    double fontSize = 12.0;  // medium, as other renderers take it
    int fontWeight = 400;  // 1 to 1000
    bool italic = false;
    double letterSpacing = 0.0;  // user units
    double wordSpacing = 0.0;
    bool rightToLeft = false;  // direction: rtl
    bool visible = true;
    bool strokeFirst = false;  // paint-order: the stroke is painted before the fill
    // Not inherited.
    double opacity = 1.0;
    QString clipPath;  // the id of the <clipPath> that clips the element, or empty
    bool display = true;
    QColor stopColor = Qt::black;
    double stopOpacity = 1.0;

    Origin fillOrigin = Origin::Inherited;
    Origin fillOpacityOrigin = Origin::Inherited;
    Origin strokeOrigin = Origin::Inherited;
    Origin strokeOpacityOrigin = Origin::Inherited;
    Origin strokeWidthOrigin = Origin::Inherited;

    // Null while every text and marker property has its initial value.
    std::shared_ptr<const SvgTextMarkers> textMarkers;

    const SvgTextMarkers& textAndMarkers() const
    {
        static const SvgTextMarkers initial;
        return textMarkers ? *textMarkers : initial;
    }
    const QString& fontFamily() const { return textAndMarkers().fontFamily; }
    const QString& textAnchor() const { return textAndMarkers().textAnchor; }
    const QString& markerStart() const { return textAndMarkers().markerStart; }
    const QString& markerMid() const { return textAndMarkers().markerMid; }
    const QString& markerEnd() const { return textAndMarkers().markerEnd; }
    const QString& baselineShift() const { return textAndMarkers().baselineShift; }
    // The block to change, this style's own (a copy of the shared one).
    SvgTextMarkers& changeTextAndMarkers();

    // The colour a paint stands for, with the paint's own alpha (currentColor resolved).
    QColor resolve(const SvgPaint& paint) const
    {
        return paint.kind == SvgPaint::Kind::CurrentColor ? color : paint.color;
    }
};

// Attributes of an element the reader needs besides its style, found on the one pass
// computeStyle makes over them: each value is the first attribute of its name ("" when
// absent), and the flags say whether an attribute of that name is there.
struct ElementAttributes {
    const char* id = "";
    const char* transform = "";
    const char* style = "";
    // A filter or mask attribute, or a declaration of that name in the style attribute.
    bool filter = false;
    bool mask = false;
    bool marker = false;  // marker, marker-start, marker-mid or marker-end
    // requiredFeatures, requiredExtensions or systemLanguage: only then can conditionsHold fail.
    bool conditions = false;
    bool fillRecord = false;  // it carries our own record of its fill
    ShapeAttributes shape;  // what an outline is made of, when the element is a shape
};

// The style of element given its parent's; scratch is reused between calls. seen, when
// given, receives the element's attributes above.
SvgStyle computeStyle(const SvgStyle& parent, xml::xml_node element, const StyleSheet& sheet,
                      std::vector<const Declaration*>& scratch, ElementAttributes* seen = nullptr);

// The same without a copy for an element that changes nothing of its parent's style (it has
// no properties of its own, no rule applies to it, and the parent's properties that are not
// inherited have their initial values): parent itself; otherwise storage, made to hold the
// element's style. seen is filled in as it comes, made by ElementAttributes() (it is not
// cleared first).
const SvgStyle& computeStyle(const SvgStyle& parent, xml::xml_node element, const StyleSheet& sheet,
                             std::vector<const Declaration*>& scratch, ElementAttributes& seen,
                             std::optional<SvgStyle>& storage);

}  // namespace host::svg
