#pragma once
// Paint servers (gradients and patterns) turned into fills of the model: a gradient that
// the model can say becomes a gradient fill; anything else is kept as it is in the file and
// shown as a texture named after its definition, so objects that share a definition share
// a fill. Patterns of one image become user textures of that image.
#include "host/formats/SvgIdIndex.h"
#include "host/formats/SvgSource.h"
#include "host/formats/SvgStyle.h"
#include "host/model/FillData.h"

#include <QGradient>
#include <QHash>
#include <QRectF>
#include <QTransform>
#include <functional>
#include <memory>

namespace host::svg {

class PaintServers {
public:
    using ById = IdIndex;
    // loadImage gives the picture of an href (a data: URL or a file next to the drawing).
    PaintServers(const ById& ids, const StyleSheet& sheet, std::function<std::shared_ptr<const FillImage>(const QString&)> loadImage)
        : m_ids(ids), m_sheet(sheet), m_loadImage(std::move(loadImage)) {}

    // The fill of a url() paint for a shape whose box in its user units is bbox, drawn with
    // toPoints. alpha multiplies the fill's opacity. False when the reference is missing.
    bool fill(const QString& id, const QRectF& bbox, const QTransform& toPoints, double alpha, FillData& out);

    struct Gradient {
        bool radial = false;
        bool userSpace = false;
        double x1 = 0, y1 = 0, x2 = 1, y2 = 0;        // linear
        double cx = 0.5, cy = 0.5, r = 0.5, fx = 0.5, fy = 0.5;  // radial
        QTransform transform;
        bool hasTransform = false;
        QString spread = QStringLiteral("pad");
        QGradientStops stops;   // colours with alpha
        QString key;            // the resolved definition as text (identity of the definition)
    };
    // The gradient with everything inherited through href; false when id is not a gradient.
    bool gradient(const QString& id, Gradient& out);

private:
    pugi::xml_node find(const QString& id) const;
    std::shared_ptr<const FillImage> keptTexture(const QString& key, const QString& id, const QRectF& bbox,
                                                 const std::function<void(QImage&)>& paint);

    const ById& m_ids;
    const StyleSheet& m_sheet;
    std::function<std::shared_ptr<const FillImage>(const QString&)> m_loadImage;
    QHash<QString, std::shared_ptr<const FillImage>> m_kept;  // by definition text
};

}  // namespace host::svg
