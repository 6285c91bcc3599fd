#pragma once
// Fills of the model said in SVG: a colour, or a paint server that looks as our renderer
// draws the fill (gradients by style and variant, the patterns, preset and user textures,
// pictures), laid out in document points over the shape's box.
#include "host/model/FillData.h"

#include <array>
#include <QHash>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>

namespace host::svg {

// Paint servers written into a file, shared between objects when they are equal.
class PaintServerSet {
public:
    // The id of a server with that body (written with id="%ID%"), new or shared.
    QString idFor(const QString& body);
    // The servers made since the last take(), as the content of a <defs>.
    QString take();
    // Ids taken in the file already.
    void reserve(const QString& id) { m_taken.insert(id); }

private:
    QHash<QString, QString> m_byBody;
    QSet<QString> m_taken;
    QString m_pending;
    int m_next = 1;
};

struct WrittenPaint {
    QString paint;  // "none", "#rrggbb" or "url(#id)"
    double opacity = 1.0;  // fill-opacity
    bool record = false;  // the fill needs our own record to come back exactly
};

// bounds: the shape's box in document points; toPoints: the element's user units to points;
// inherited: the opacity the element's ancestors already apply. baseDir makes texture file
// names relative when they lie next to the drawing.
WrittenPaint writePaint(const FillData& fill, const QRectF& bounds, const QTransform& toPoints, double inherited,
                        PaintServerSet& servers, const QString& baseDir);

// The paint writePaint gives a visible solid fill, without making a QString: "#rrggbb" into
// colour and the fill-opacity. False (nothing written) for every other fill.
bool solidPaint(const FillData& fill, double inherited, std::array<char, 7>& colour, double& opacity);

// A number as short as it can be written and read back to the same double.
QString numberText(double value);

}  // namespace host::svg
