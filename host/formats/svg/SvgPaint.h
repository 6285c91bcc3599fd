#pragma once
// Colours and paints (fill and stroke values).
#include <array>
#include <cstdint>
#include <QColor>
#include <QString>
#include <QStringView>

namespace host::svg {

struct SvgPaint {
    enum class Kind { None, Color, CurrentColor, Url, Invalid };
    Kind kind = Kind::None;
    QColor color;  // Color (alpha from #rrggbbaa or rgba())
    QString url;  // Url: the id without '#'
    Kind fallbackKind = Kind::None;  // Url: used when the reference is missing
    QColor fallbackColor;
    bool hasFallback = false;

    static SvgPaint none() { return {}; }
    static SvgPaint ofColor(QColor c)
    {
        SvgPaint p;
        p.kind = Kind::Color;
        p.color = c;
        return p;
    }
};

// A CSS colour: #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba(), hsl(), hsla(), a keyword,
// "transparent". Returns an invalid QColor otherwise.
QColor parseColor(QStringView text);
// A paint value. Unknown text gives Kind::Invalid (the caller keeps the inherited value).
SvgPaint parsePaint(QStringView text);
// "url(#id)" → "id", else empty.
QString parseUrlRef(QStringView text);

// #rrggbb of a colour, as written back.
QString colorText(QColor c);
// The same bytes for a model colour (0x00BBGGRR), without making a QString.
std::array<char, 7> colorBytes(int32_t rgb);

}  // namespace host::svg
