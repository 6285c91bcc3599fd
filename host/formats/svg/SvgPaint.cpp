/*
 * Parses CSS colours, url(#id) references and SVG paint values, and writes colours back as
 * #rrggbb. parsePaint sorts a value into none, currentColor, url with an optional fallback, or a
 * colour. Colours are handed to parseColor, which handles hex forms, rgb() and hsl() through
 * functionArgs, and keywords through QColor. colorBytes writes the hex form from a packed integer,
 * and colorText feeds it a QColor.
 */
#include "host/formats/svg/SvgPaint.h"

#include "host/formats/svg/SvgNumbers.h"

#include <algorithm>
#include <cmath>
#include <QRegularExpression>

namespace host::svg {

namespace {

// Returns -1 for anything that is not a hexadecimal digit, which makes parseColor reject the
// value.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Arguments of rgb()/hsl(): numbers with optional % each, separated by commas, spaces or '/'.
bool functionArgs(QStringView inner, double out[4], bool pct[4], int& count)
{
    count = 0;
    QString cleaned = inner.toString();
    // The slash before alpha in "rgb(0 0 0 / 50%)" becomes a space, so the text splits into four
    // arguments.
    cleaned.replace(QLatin1Char('/'), QLatin1Char(' '));
    for (const QString& part : cleaned.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
        // A fifth argument makes the whole function invalid.
        if (count == 4)
            return false;
        QString t = part;
        pct[count] = t.endsWith(QLatin1Char('%'));
        if (pct[count])
            t.chop(1);
        else if (t.endsWith(QLatin1String("deg")))
            t.chop(3);
        bool ok = false;
        out[count] = t.toDouble(&ok);
        if (!ok)
            return false;
        ++count;
    }
    // Fewer than three arguments are refused; the fourth, when present, is alpha.
    return count == 3 || count == 4;
}

int clampByte(double v)
{
    // Rounds to the nearest integer first, so 127.5 becomes 128, then pins the result to 0..255.
    return std::clamp(int(std::lround(v)), 0, 255);
}

}  // namespace

QColor parseColor(QStringView input)
{
    const QStringView t = input.trimmed();
    if (t.isEmpty())
        return {};
    if (t[0] == QLatin1Char('#')) {
        const QStringView h = t.mid(1);
        int d[8];
        for (qsizetype i = 0; i < h.size(); ++i) {
            // More than eight digits are refused before d would overflow.
            if (i >= 8 || (d[i] = hexDigit(h[i])) < 0)
                return {};
        }
        switch (h.size()) {
        // Each short digit is repeated: "#f80" gives 15·17 = 255, 8·17 = 136 and 0.
        case 3: return QColor(d[0] * 17, d[1] * 17, d[2] * 17);
        case 4: return QColor(d[0] * 17, d[1] * 17, d[2] * 17, d[3] * 17);
        case 6: return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
        case 8: return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d[6] * 16 + d[7]);
        default: return {};
        }
    }
    const qsizetype open = t.indexOf(QLatin1Char('('));
    // open > 0 requires a function name before the parenthesis.
    if (open > 0 && t.endsWith(QLatin1Char(')'))) {
        const QString fn = t.left(open).trimmed().toString().toLower();
        double a[4];
        bool pct[4];
        int count = 0;
        if (!functionArgs(t.mid(open + 1, t.size() - open - 2), a, pct, count))
            return {};
        // Alpha may be a fraction or a percentage: "50%" and "0.5" both give 0.5.
        const double alpha = count == 4 ? std::clamp(pct[3] ? a[3] / 100.0 : a[3], 0.0, 1.0) : 1.0;
        if (fn == QLatin1String("rgb") || fn == QLatin1String("rgba")) {
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = clampByte(pct[i] ? a[i] * 2.55 : a[i]);
            QColor col(c[0], c[1], c[2]);
            col.setAlphaF(float(alpha));
            return col;
        }
        if (fn == QLatin1String("hsl") || fn == QLatin1String("hsla")) {
            // The hue is wrapped into 0..360: -30 becomes 330.
            double hue = std::fmod(a[0], 360.0);
            if (hue < 0)
                hue += 360.0;
            // Saturation and lightness are always divided by 100, whether or not they carry a '%'.
            QColor col = QColor::fromHslF(float(hue / 360.0), float(std::clamp(a[1] / 100.0, 0.0, 1.0)),
                                          float(std::clamp(a[2] / 100.0, 0.0, 1.0)));
            col = col.toRgb();
            col.setAlphaF(float(alpha));
            return col;
        }
        return {};
    }
    // Keywords are letters only, so any other text is refused before QColor sees it.
    for (const QChar c : t)
        if (!c.isLetter())
            return {};
    const QString lower = t.toString().toLower();
    if (lower == QLatin1String("transparent"))
        return QColor(0, 0, 0, 0);
    // Qt knows exactly the SVG colour keywords.
    const QColor named = QColor::fromString(lower);
    return named.isValid() ? named.toRgb() : QColor();
}

QString parseUrlRef(QStringView text)
{
    const QStringView t = text.trimmed();
    // The "url(" prefix is matched case-sensitively.
    if (!t.startsWith(u"url("))
        return {};
    const qsizetype close = t.indexOf(QLatin1Char(')'));
    if (close < 0)
        return {};
    QStringView inner = t.mid(4, close - 4).trimmed();
    // One leading and one trailing character are stripped when the reference starts with a quote.
    if (inner.size() >= 2 && (inner[0] == QLatin1Char('"') || inner[0] == QLatin1Char('\'')))
        inner = inner.mid(1, inner.size() - 2).trimmed();
    if (!inner.startsWith(QLatin1Char('#')))
        return {};  // references into other files are never followed
    return inner.mid(1).toString();
}

SvgPaint parsePaint(QStringView text)
{
    const QStringView t = text.trimmed();
    SvgPaint p;
    // Colours as #rrggbb or #rgb, as paints mostly are, straight away.
    if (!t.isEmpty() && t[0] == u'#') {
        p.color = parseColor(t);
        p.kind = p.color.isValid() ? SvgPaint::Kind::Color : SvgPaint::Kind::Invalid;
        return p;
    }
    if (t == u"none") {
        p.kind = SvgPaint::Kind::None;
        return p;
    }
    // currentColor is matched in any case.
    if (t.size() == 12 && t.compare(u"currentColor", Qt::CaseInsensitive) == 0) {
        p.kind = SvgPaint::Kind::CurrentColor;
        return p;
    }
    if (t.startsWith(u"url(")) {
        const qsizetype close = t.indexOf(QLatin1Char(')'));
        p.kind = SvgPaint::Kind::Url;
        p.url = parseUrlRef(t);
        if (close >= 0) {
            const QStringView rest = t.mid(close + 1).trimmed();
            if (!rest.isEmpty()) {
                const SvgPaint fb = parsePaint(rest);
                // Only a none, colour or currentColor fallback is kept; a nested url or invalid
                // text leaves hasFallback false.
                if (fb.kind == SvgPaint::Kind::None || fb.kind == SvgPaint::Kind::Color
                    || fb.kind == SvgPaint::Kind::CurrentColor) {
                    p.hasFallback = true;
                    p.fallbackKind = fb.kind;
                    p.fallbackColor = fb.color;
                }
            }
        }
        return p;
    }
    const QColor c = parseColor(t);
    if (!c.isValid()) {
        p.kind = SvgPaint::Kind::Invalid;
        return p;
    }
    p.kind = SvgPaint::Kind::Color;
    p.color = c;
    return p;
}

std::array<char, 7> colorBytes(int32_t rgb)
{
    // Written digit by digit: a saved drawing writes one for every object it changes.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::array<char, 7> out{'#'};
    for (int i = 0; i < 3; ++i) {
        // The lowest byte is red, then green, then blue: 0x00332211 gives "#112233".
        const int v = (rgb >> (8 * i)) & 0xFF;
        out[size_t(1 + 2 * i)] = kDigits[v >> 4];
        out[size_t(2 + 2 * i)] = kDigits[v & 0xF];
    }
    return out;
}

QString colorText(QColor c)
{
    // QColor channels are packed into the same low-red order that colorBytes reads.
    const std::array<char, 7> bytes = colorBytes(c.red() | (c.green() << 8) | (c.blue() << 16));
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace host::svg
