// A second reader agrees: libwmf's wmf2svg draws our fixtures with the same geometry (up to
// its own scale and origin per axis) and the same fill and line colours. The peer snaps
// colours to named ones, so the fixture uses named colours.
#include "MetafileTestFiles.h"

#include <pugixml.hpp>
#include <QColor>
#include <QProcess>
#include <QStandardPaths>

using namespace metafiletest;
using namespace word;

namespace {

// One drawable element of the peer's SVG: its element name, its points (laid out as the trailing
// comment says), and the raw fill and stroke texts from its style attribute.
struct PeerShape {
    std::string kind;
    std::vector<QPointF> points;  // rect: two corners; ellipse: centre and radii; polygon: its points
    QString fill, stroke;
};

std::vector<double> numbers(const char* text)
{
    std::vector<double> out;
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1Char(','), QLatin1Char(' '));
    for (const QString& part : s.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back(part.trimmed().toDouble());
    return out;
}

// Walks the semicolon-separated declarations and returns the trimmed value of the first whose
// trimmed name equals the property. For "fill:#ff0000; stroke:none" and "stroke" it returns
// "none"; it returns an empty string when no declaration matches.
QString styleValue(const char* style, const QString& property)
{
    for (const QString& decl : QString::fromUtf8(style).split(QLatin1Char(';'))) {
        const qsizetype colon = decl.indexOf(QLatin1Char(':'));
        // Requiring the colon past position 0 skips empty declarations, such as the one after a
        // trailing semicolon.
        if (colon > 0 && decl.left(colon).trimmed() == property)
            return decl.mid(colon + 1).trimmed();
    }
    return {};
}

// Reads only the direct children of the root svg element and skips every kind other than rect,
// ellipse, polygon and polyline. The returned list lines up by index with our shapes only if the
// peer writes its shapes flat and in drawing order.
std::vector<PeerShape> peerShapes(const QString& svgPath)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(svgPath.toUtf8().constData()));
    std::vector<PeerShape> out;
    for (pugi::xml_node el : doc.child("svg").children()) {
        PeerShape s;
        s.kind = el.name();
        // A missing attribute reads as 0, pugixml's default for as_double.
        const auto a = [&](const char* n) { return el.attribute(n).as_double(); };
        if (s.kind == "rect")
            s.points = {QPointF(a("x"), a("y")), QPointF(a("x") + a("width"), a("y") + a("height"))};
        else if (s.kind == "ellipse")
            s.points = {QPointF(a("cx"), a("cy")), QPointF(a("rx"), a("ry"))};
        else if (s.kind == "polygon" || s.kind == "polyline") {
            const std::vector<double> v = numbers(el.attribute("points").value());
            // Numbers are taken in x,y pairs; with an odd count the last one is dropped.
            for (size_t i = 0; i + 1 < v.size(); i += 2)
                s.points.emplace_back(v[i], v[i + 1]);
        } else
            continue;
        s.fill = styleValue(el.attribute("style").value(), QStringLiteral("fill"));
        s.stroke = styleValue(el.attribute("style").value(), QStringLiteral("stroke"));
        out.push_back(s);
    }
    return out;
}

// Takes red from the low byte, green from the next and blue from the third. For example, 0x000080
// gives red 128 and the name "#800000".
QString colorOf(int32_t rgbValue)
{
    return QColor(rgbValue & 0xFF, (rgbValue >> 8) & 0xFF, (rgbValue >> 16) & 0xFF).name();
}

// Normalises the peer's colour text to QColor's lower-case "#rrggbb" name so it compares with
// colorOf; "none" is passed through unchanged.
QString peerColor(const QString& text)
{
    return text == u"none" ? text : QColor::fromString(text).name();
}

}  // namespace

TEST(WmfPeerTest, Wmf2svgDrawsTheSameGeometryAndColours)
{
    // The test needs the external wmf2svg program; without it on the search path the test is
    // skipped rather than failed.
    const QString peer = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    if (peer.isEmpty())
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";

    WmfWriter w(QRect(0, 0, 2000, 1000), 1000);
    w.pen(PS_SOLID, 20, rgb(255, 0, 0)).brush(BS_SOLID, rgb(0, 128, 0)).select(0).select(1);
    w.rectangle(100, 100, 500, 300);
    w.brush(BS_SOLID, rgb(0, 0, 255)).select(2);
    w.ellipse(600, 100, 1000, 500);
    w.pen(PS_NULL, 0, 0).brush(BS_SOLID, rgb(255, 255, 0)).select(3).select(4);
    w.polygon(QPolygon({QPoint(0, 1000), QPoint(500, 500), QPoint(1000, 1000), QPoint(700, 900)}));
    // Both outlines after this use the null brush: the closed polygon must report fill "none",
    // while the polyline's fill is not checked below.
    w.pen(PS_SOLID, 20, rgb(0, 0, 128)).brush(BS_NULL, 0).select(5).select(6);
    w.polygon(QPolygon({QPoint(1000, 0), QPoint(1500, 0), QPoint(1500, 500), QPoint(1900, 950)}));
    w.polygon(QPolygon({QPoint(1100, 600), QPoint(1900, 700), QPoint(1300, 900)}), wmf::POLYLINE);

    QTemporaryDir files;
    const QString in = writeFile(files, "peer.wmf", w.bytes());
    const QString out = files.filePath("peer.svg");
    QProcess p;
    p.start(peer, {QStringLiteral("-o"), out, in});
    // The peer gets up to 60 seconds; a hang or a non-zero exit stops the test before any SVG is
    // parsed.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    auto app = host::HostApplication::create();
    auto d = host::openMetafile(in, *app);
    const auto& ours = group(*d).children;
    const std::vector<PeerShape> theirs = peerShapes(out);
    // Equal counts let shape i be paired with peer element i in the loop below.
    ASSERT_EQ(theirs.size(), ours.size());

    // The peer scales and moves each axis its own way: fit both on the rectangle's corners.
    const QRectF r = ours[0]->bounds();
    const QPointF t0 = theirs[0].points[0], t1 = theirs[0].points[1];
    // Per-axis scale between our units and the peer's, taken from the first shape's corners. For
    // example, if our rectangle is 400 wide and the peer's is 40 wide, then sx is 0.1. This
    // assumes the first shape is the rectangle on both sides.
    const double sx = (t1.x() - t0.x()) / r.width(), sy = (t1.y() - t0.y()) / r.height();
    // Maps a point of ours into the peer's space: offset from our rectangle's top-left, scaled per
    // axis, then moved to the peer's top-left corner.
    const auto toPeer = [&](QPointF p) {
        return QPointF(t0.x() + (p.x() - r.left()) * sx, t0.y() + (p.y() - r.top()) * sy);
    };
    // Points match when both coordinates differ by less than half a peer unit, which allows for
    // the peer rounding to whole numbers.
    const auto near = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5;
    };

    for (size_t i = 0; i < ours.size(); ++i) {
        const host::ShapeNode& s = *ours[i];
        const PeerShape& t = theirs[i];
        SCOPED_TRACE(s.name.toStdString() + " / " + t.kind);
        if (t.kind != "polyline") {  // the peer gives open lines a fill it never paints
            EXPECT_EQ(peerColor(t.fill),
                      s.fill.visible == tri::False ? QStringLiteral("none") : colorOf(s.fill.foreColor));
        }
        EXPECT_EQ(peerColor(t.stroke),
                  s.line.visible == tri::False ? QStringLiteral("none") : colorOf(s.line.foreColor));
        if (t.kind == "ellipse") {
            EXPECT_TRUE(near(toPeer(s.bounds().center()), t.points[0]));
            // Radii are lengths, so they are only scaled, never shifted by the origin.
            EXPECT_TRUE(near(QPointF(s.bounds().width() / 2 * sx, s.bounds().height() / 2 * sy), t.points[1]));
        } else if (t.kind == "rect") {
            EXPECT_TRUE(near(toPeer(s.bounds().topLeft()), t.points[0]));
            EXPECT_TRUE(near(toPeer(s.bounds().bottomRight()), t.points[1]));
        } else {
            // Polygons and polylines are compared point by point, using our path elements mapped
            // into the peer's space.
            ASSERT_TRUE(s.path);
            std::vector<QPointF> mine;
            mine.reserve(size_t(s.path.elementCount()));
            for (int k = 0; k < s.path.elementCount(); ++k)
                mine.push_back(toPeer(s.path.elementAt(k)));
            // Our closed outlines repeat the first point at the end.
            if (mine.size() == t.points.size() + 1 && near(mine.front(), mine.back()))
                mine.pop_back();
            // After the closing point is dropped, the counts must match exactly before pairwise
            // comparison.
            ASSERT_EQ(mine.size(), t.points.size());
            for (size_t k = 0; k < mine.size(); ++k)
                EXPECT_TRUE(near(mine[k], t.points[k])) << k;
        }
    }
}
