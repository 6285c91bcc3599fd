// The renderer draws every fill kind visibly right; the contact sheet of all kinds is written
// to the build folder (host_fill_contact_sheet.png) for a look.
#include "host/render/FillRenderer.h"
#include "host/render/FillDesigns.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QSet>

using namespace word;
using host::FillData;
namespace render = host::render;

namespace {

// Colours are stored with red in the low byte and blue in the high byte: the solid test below
// shows a fore colour of 0x0000FF drawn as QColor(255, 0, 0).
const int32_t kRed = 0x0000FF, kBlue = 0xFF0000;

// Samples the pixel at a fraction of the width and height, clamped to the last pixel. For example,
// 0.99 on a 100-pixel image gives pixel 99, and 1.0 would also land on 99 rather than past the
// edge.
QColor at(const QImage& image, double fx, double fy)
{
    return image.pixelColor(std::min(image.width() - 1, int(fx * image.width())),
                            std::min(image.height() - 1, int(fy * image.height())));
}

// Compares red, green and blue each within the tolerance and ignores alpha, because pixels sampled
// near a gradient's ends are close to, but not exactly, the end colours.
bool near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A two-colour gradient from red (fore) to blue (back), so each end can be told apart by its hue.
FillData twoColour(int style, int variant)
{
    FillData f;
    f.foreColor = kRed;
    f.backColor = kBlue;
    f.setTwoColorGradient(style, variant);
    return f;
}

}  // namespace

TEST(FillRendererTest, SolidTransparencyAndNoFill)
{
    FillData f;
    f.foreColor = kRed;
    // With no other settings, a fill is drawn opaque in its fore colour.
    EXPECT_EQ(render::renderFill(f, {20, 10}).pixelColor(5, 5), QColor(255, 0, 0));
    f.transparency = 0.5f;
    // A transparency of 0.5 leaves alpha at about 255 × 0.5 ≈ 128; the tolerance absorbs rounding
    // either way.
    EXPECT_NEAR(render::renderFill(f, {20, 10}).pixelColor(5, 5).alpha(), 128, 2);
    f.visible = tri::False;
    // An invisible fill leaves the image fully transparent.
    EXPECT_EQ(render::renderFill(f, {20, 10}).pixelColor(5, 5).alpha(), 0);
}

TEST(FillRendererTest, GradientsFollowStyleAndVariant)
{
    const QColor red(255, 0, 0), blue(0, 0, 255);
    struct Case {
        int style, variant;
        double x1, y1;  // where the fore colour is
        double x2, y2;  // where the back colour is
    };
    // For Horizontal, variants 1 and 2 run top to bottom and back. Variant 3 puts the fore colour
    // at the edge and the back colour in the middle, and variant 4 swaps them. FromCenter and
    // FromTitle variant 2 reverse variant 1.
    const Case cases[] = {
        {fill::Horizontal, 1, 0.5, 0.0, 0.5, 0.99},  {fill::Horizontal, 2, 0.5, 0.99, 0.5, 0.0},
        {fill::Horizontal, 3, 0.5, 0.0, 0.5, 0.5},   {fill::Horizontal, 4, 0.5, 0.5, 0.5, 0.0},
        {fill::Vertical, 1, 0.0, 0.5, 0.99, 0.5},    {fill::Vertical, 2, 0.99, 0.5, 0.0, 0.5},
        {fill::DiagonalUp, 1, 0.0, 0.0, 0.99, 0.99}, {fill::DiagonalDown, 1, 0.99, 0.0, 0.0, 0.99},
        {fill::FromCorner, 1, 0.0, 0.0, 0.99, 0.99}, {fill::FromCorner, 4, 0.99, 0.99, 0.0, 0.0},
        {fill::FromCenter, 1, 0.5, 0.5, 0.0, 0.0},   {fill::FromCenter, 2, 0.0, 0.0, 0.5, 0.5},
        {fill::FromTitle, 1, 0.5, 0.5, 0.0, 0.0},    {fill::FromTitle, 2, 0.0, 0.0, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " variant " << c.variant);
        const QImage image = render::renderFill(twoColour(c.style, c.variant), {100, 100});
        // The tolerance of 40 allows for samples taken one pixel inside an end rather than exactly
        // on it.
        EXPECT_TRUE(near(at(image, c.x1, c.y1), red, 40)) << at(image, c.x1, c.y1).name().toStdString();
        EXPECT_TRUE(near(at(image, c.x2, c.y2), blue, 40)) << at(image, c.x2, c.y2).name().toStdString();
    }
    FillData one;
    one.foreColor = kRed;
    one.setOneColorGradient(fill::Horizontal, 1, 1.0f);
    // With a degree of 1.0 the one-colour gradient ends near white; with 0.0 it ends near black.
    EXPECT_TRUE(near(at(render::renderFill(one, {50, 50}), 0.5, 0.99), Qt::white));
    one.setOneColorGradient(fill::Horizontal, 1, 0.0f);
    EXPECT_TRUE(near(at(render::renderFill(one, {50, 50}), 0.5, 0.99), Qt::black));
}

TEST(FillRendererTest, PatternsPresetsAndTexturesAreDistinctDesigns)
{
    QSet<QByteArray> patterns;
    // Pattern numbers run from 1 to PatternCount. Each gives eight rows of eight bits, and none
    // may be all clear or all set, since that would be a solid fill.
    for (int p = 1; p <= fill::PatternCount; ++p) {
        const auto bits = render::patternBits(p);
        const QByteArray key(reinterpret_cast<const char*>(bits.data()), 8);
        EXPECT_NE(key, QByteArray(8, '\0')) << p;
        EXPECT_NE(key, QByteArray(8, '\xff')) << p;
        patterns.insert(key);
        // The drawn pattern shows the bits in fore and back colour.
        FillData f;
        f.foreColor = kRed;
        f.backColor = kBlue;
        f.setPatterned(p);
        const QImage image = render::renderFill(f, {16, 16});
        // Bit 0x80 is the leftmost pixel and the design repeats every 8 pixels. For example, pixel
        // (9, 2) reads bit 0x40 of row 2 and is red if that bit is set, otherwise blue.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(image.pixelColor(x, y),
                          (bits[size_t(y % 8)] & (0x80 >> (x % 8))) ? QColor(255, 0, 0) : QColor(0, 0, 255))
                    << "pattern " << p;
    }
    // The set drops duplicates, so equal size means every pattern's bits differ.
    EXPECT_EQ(patterns.size(), fill::PatternCount);

    QSet<QRgb> gradientStarts, textures;
    for (int p = 1; p <= fill::PresetGradientCount; ++p) {
        FillData f;
        f.setPresetGradient(fill::Vertical, 1, p);
        const QImage image = render::renderFill(f, {64, 8});
        // Combines the left and right pixels of the middle row into one fingerprint. Shifting one
        // before the XOR keeps swapped ends from giving the same value.
        gradientStarts.insert(image.pixel(0, 4) ^ (image.pixel(63, 4) << 1));
    }
    EXPECT_EQ(gradientStarts.size(), fill::PresetGradientCount);
    for (int p = 1; p <= fill::PresetTextureCount; ++p) {
        const QImage tile = render::presetTextureTile(p);
        ASSERT_EQ(tile.size(), QSize(64, 64));
        QSet<QRgb> colours;
        for (int i = 0; i < 64; ++i)
            colours.insert(tile.pixel(i, (i * 7) % 64));
        EXPECT_GT(colours.size(), 4) << "texture " << p << " is flat";
        textures.insert(tile.pixel(10, 10) ^ (tile.pixel(40, 33) << 1));
    }
    // Only at least 20 distinct fingerprints are required, allowing a few presets to coincide at
    // the two sampled pixels.
    EXPECT_GE(textures.size(), 20);

    // A user texture is tiled from the corner; a picture fill is stretched over the box.
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::green);
    tile.setPixel(0, 0, qRgb(255, 0, 0));
    FillData user;
    user.setUserTextured(std::make_shared<const host::FillImage>(host::FillImage{QString(), false, tile, nullptr}));
    const QImage tiled = render::renderFill(user, {12, 12});
    // The 4×4 tile repeats from the top left, so pixel (4, 8) falls on tile pixel (0, 0), which is
    // red, and (5, 8) falls on (1, 0), which is green.
    EXPECT_EQ(tiled.pixelColor(4, 8), QColor(255, 0, 0));
    EXPECT_EQ(tiled.pixelColor(5, 8), QColor(0, 255, 0));
    FillData picture;
    picture.setPicture(std::make_shared<const host::FillImage>(host::FillImage{QString(), false, tile, nullptr}));
    // Stretched over 40×40, each tile pixel covers about 10×10, so (3, 3) lies inside the red
    // corner. The wider tolerance allows for smoothing.
    EXPECT_TRUE(near(render::renderFill(picture, {40, 40}).pixelColor(3, 3), QColor(255, 0, 0), 60));
}

TEST(FillRendererTest, ContactSheetOfEveryFillKind)
{
    std::vector<std::pair<QString, FillData>> fills;
    // Every entry starts from the same fore and back colours; the lambda then sets only the fill
    // kind.
    auto add = [&](const QString& label, auto make) {
        FillData f;
        f.foreColor = 0x2060E0;
        f.backColor = 0xF0E0A0;
        make(f);
        fills.emplace_back(label, f);
    };
    add(QStringLiteral("solid"), [](FillData&) {});
    add(QStringLiteral("solid 50%"), [](FillData& f) { f.transparency = 0.5f; });
    add(QStringLiteral("background"), [](FillData& f) { f.setBackground(); });
    for (int p = 1; p <= fill::PatternCount; ++p)
        add(QStringLiteral("pattern %1").arg(p), [p](FillData& f) { f.setPatterned(p); });
    // Steps through the style numbers from Horizontal to FromCenter, giving FromCenter two
    // variants and every other style four.
    for (int s = fill::Horizontal; s <= fill::FromCenter; ++s)
        for (int v = 1; v <= (s == fill::FromCenter ? 2 : 4); ++v)
            add(QStringLiteral("two %1/%2").arg(s).arg(v), [s, v](FillData& f) { f.setTwoColorGradient(s, v); });
    for (float d : {0.0f, 0.25f, 0.75f, 1.0f})
        add(QStringLiteral("one deg %1").arg(d), [d](FillData& f) { f.setOneColorGradient(fill::Vertical, 1, d); });
    for (int p = 1; p <= fill::PresetGradientCount; ++p)
        add(QStringLiteral("preset gr %1").arg(p), [p](FillData& f) { f.setPresetGradient(fill::Horizontal, 1, p); });
    for (int p = 1; p <= fill::PresetTextureCount; ++p)
        add(QStringLiteral("texture %1").arg(p), [p](FillData& f) { f.setPresetTextured(p); });

    const int cols = 8, cellW = 120, cellH = 56, tileH = 38;
    // Rounds up so a partly filled last row still fits; for example, 50 fills in 8 columns give 7
    // rows.
    const int rows = int(fills.size() + cols - 1) / cols;
    QImage sheet(cols * cellW, rows * cellH, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    host::LineData line;
    for (size_t i = 0; i < fills.size(); ++i) {
        const int x = int(i % cols) * cellW, y = int(i / cols) * cellH;
        // Each swatch is inset 4 pixels at the sides and 2 at the top, and is drawn with a default
        // line.
        painter.drawImage(x + 4, y + 2, render::renderFillAndLine(fills[i].second, line, {cellW - 8, tileH}));
        // The label takes the 16 pixels of the cell below the swatch.
        painter.drawText(QRect(x, y + tileH + 2, cellW, cellH - tileH - 2), Qt::AlignCenter, fills[i].first);
    }
    // Painting is ended before saving so the sheet is complete when written.
    painter.end();
    const QString path = QStringLiteral(TINTO_BINARY_DIR "/host_fill_contact_sheet.png");
    ASSERT_TRUE(sheet.save(path));
}
