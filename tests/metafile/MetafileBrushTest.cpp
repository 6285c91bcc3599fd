// Brushes as the format defines them: a hatch paints its background only in the opaque
// background mode, on screen and in the saved SVG alike.
#include "MetafileTestFiles.h"

#include "host/render/FillRenderer.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

using namespace metafiletest;

namespace {

constexpr uint32_t SETBKMODE = 18, SETBKCOLOR = 25;
constexpr int TRANSPARENT = 1, OPAQUE = 2;

// Pixels of each kind inside a box of the picture.
struct Colours {
    int under = 0, hatch = 0, background = 0, other = 0;
};

Colours count(const QImage& image, const QRect& box)
{
    Colours c;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const auto near = [&](int r, int g, int b) {
                return std::abs(p.red() - r) + std::abs(p.green() - g) + std::abs(p.blue() - b) < 60;
            };
            if (near(255, 0, 0))
                ++c.under;
            else if (near(0, 0, 255))
                ++c.hatch;
            else if (near(0, 255, 0))
                ++c.background;
            else
                ++c.other;
        }
    return c;
}

}  // namespace

TEST(MetafileBrushTest, HatchPaintsItsBackgroundOnlyWhenOpaque)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
        // A red square under a blue cross hatch on a green background colour.
        EmfWriter w(QRect(0, 0, 96, 96));  // one inch
        w.pen(1, PS_NULL, 0, 0).select(1);
        w.brush(2, BS_SOLID, rgb(255, 0, 0)).select(2).rectangle(0, 0, 96, 96);
        w.record(SETBKMODE, Bytes().u32(uint32_t(mode)).data());
        w.record(SETBKCOLOR, Bytes().u32(uint32_t(rgb(0, 255, 0))).data());
        w.brush(3, BS_HATCHED, rgb(0, 0, 255), HS_CROSS).select(3).rectangle(0, 0, 96, 96);

        QTemporaryDir files;
        auto app = host::HostApplication::create();
        auto d = host::openMetafile(writeFile(files, "hatch.emf", w.bytes()), *app);
        const QString svg = files.filePath("hatch.svg");
        host::saveMetafileAsSvg(*d, svg);

        // Two pixels to a hatch pixel, inside the square away from its edges.
        QImage screen(192, 192, QImage::Format_ARGB32);
        screen.fill(Qt::white);
        {
            QPainter p(&screen);
            p.scale(192 / 72.0, 192 / 72.0);
            for (const auto& s : d->shapes())
                host::render::paintShape(p, *s);
        }
        std::vector<std::pair<const char*, QImage>> pictures = {{"screen", screen}};
        if (!rsvg.isEmpty()) {
            const QString png = files.filePath("hatch.png");
            ASSERT_EQ(
                QProcess::execute(rsvg, {QStringLiteral("-w"), QStringLiteral("192"), QStringLiteral("-o"), png, svg}),
                0);
            pictures.emplace_back("saved SVG", QImage(png));
        }
        for (const auto& [name, picture] : pictures) {
            SCOPED_TRACE(name);
            const Colours c = count(picture, QRect(20, 20, 150, 150));
            EXPECT_GT(c.hatch, 2000);
            if (mode == OPAQUE) {
                EXPECT_GT(c.background, 10000);
                EXPECT_EQ(c.under, 0);
            } else {
                EXPECT_GT(c.under, 10000);
                EXPECT_EQ(c.background, 0);
            }
        }
    }
}
