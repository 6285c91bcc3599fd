// Saved fills look the same in a real SVG renderer (rsvg-convert) as in our own renderer.
#include "SvgTestFiles.h"

#include "host/render/FillRenderer.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

using namespace word;

namespace {

// Draws every shape of doc with the host renderer onto a white, antialiased image, scaled by 96/72
// as in the paint-server test.
QImage ours(const host::DocumentModel& doc, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(96.0 / 72.0, 96.0 / 72.0);
    for (const auto& s : doc.shapes())
        host::render::paintShape(p, *s);
    return image;
}

// rsvg is run without a background, and its PNG is then drawn onto a white image of the requested
// size. Transparent pixels therefore compare as white, and the result always has the size that
// ours() produces.
QImage peer(const QString& rsvg, const QString& svg, QSize size)
{
    const QString png = svg + QStringLiteral(".png");
    QProcess::execute(rsvg, {QStringLiteral("-o"), png, svg});
    QImage drawn(png);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage(0, 0, drawn);
    return image;
}

// Share of pixels whose colour differs by more than a few levels in some channel.
double differing(const QImage& a, const QImage& b, int& worst)
{
    int count = 0;
    worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            worst = std::max(worst, d);
            if (d > 12)
                ++count;
        }
    return double(count) / (a.width() * a.height());
}

}  // namespace

// Every fill kind the host can set is applied to one rectangle, saved as SVG and rendered by both
// rsvg and the host renderer. Fewer than 3% of the pixels may differ.
TEST(SvgPeerRenderTest, EveryFillKindLooksTheSameInRsvg)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin); ./test installs it.";
    QTemporaryDir dir;
    QImage texture(6, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            texture.setPixel(x, y, (x + y) % 3 ? qRgb(200, 40, 40) : qRgb(250, 240, 200));
    auto app = host::HostApplication::create();
    using Make = std::function<void(host::FillData&)>;
    std::vector<std::pair<QString, Make>> kinds = {
        {QStringLiteral("solid"),
         [](host::FillData& f) {
             f.setSolid();
             f.foreColor = 0x3366CC;
             f.transparency = 0.4f;
         }},
        {QStringLiteral("user texture"),
         [&](host::FillData& f) {
             auto img = std::make_shared<host::FillImage>();
             img->nameKnown = false;
             img->setPicture(texture);
             f.setUserTextured(img);
         }},
        {QStringLiteral("one colour"),
         [](host::FillData& f) {
             f.foreColor = 0x00A0FF;
             f.setOneColorGradient(1, 3, 0.9f);
         }},
        {QStringLiteral("preset gradient"), [](host::FillData& f) { f.setPresetGradient(2, 1, 5); }},
    };
    // Samples every seventh pattern (1, 8, 15, …) up to PatternCount instead of all of them.
    for (int p = 1; p <= fill::PatternCount; p += 7)
        kinds.push_back({QStringLiteral("pattern %1").arg(p), [p](host::FillData& f) {
                             f.foreColor = 0x0000C0;
                             f.backColor = 0xE0FFE0;
                             f.setPatterned(p);
                         }});
    // Styles 1–6 take variants 1–4 and style 7 takes 1–2, giving 26 two-colour gradient kinds.
    for (int style = 1; style <= 7; ++style)
        for (int variant = 1; variant <= (style == 7 ? 2 : 4); ++variant)
            kinds.push_back({QStringLiteral("gradient %1/%2").arg(style).arg(variant), [=](host::FillData& f) {
                                 f.foreColor = 0x0000FF;
                                 f.backColor = 0xFFFF00;
                                 f.setTwoColorGradient(style, variant);
                             }});
    // Samples every fifth preset texture, starting at 1.
    for (int t = 1; t <= fill::PresetTextureCount; t += 5)
        kinds.push_back({QStringLiteral("texture %1").arg(t), [t](host::FillData& f) { f.setPresetTextured(t); }});

    const QSize size(160, 120);
    // A 160 × 120 image with an 80 × 60 viewBox scales by 2, and the group's translate puts the
    // rectangle at (8, 8) in viewBox units, so both the viewBox and a transform are exercised.
    const QString source =
        writeFile(dir, QStringLiteral("peer.svg"),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"120\" viewBox=\"0 0 80 60\">\n"
                  "  <g transform=\"translate(4 4)\"><rect id=\"r\" x=\"4\" y=\"4\" width=\"64\" height=\"44\" "
                  "fill=\"red\"/></g>\n</svg>\n");
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name.toStdString());
        // Each kind reopens the source file, so no fill from an earlier kind carries over.
        auto d = host::openSvg(source, *app);
        host::FillData f = shapeNamed(*d->document(), "r").fill;
        make(f);
        // The fill is edited on a copy and applied through setFill.
        d->document()->setFill(shapeNamed(*d->document(), "r"), f);
        const QString out = dir.filePath(QStringLiteral("kind.svg"));
        host::saveSvg(*d, out);
        int worst = 0;
        // The same output file is reused by every kind; it is rendered right after it is saved.
        const double share = differing(ours(*d->document(), size), peer(rsvg, out, size), worst);
        EXPECT_LT(share, 0.03) << "worst channel difference " << worst;
        app->closeDocument(*d->document());
    }
}
