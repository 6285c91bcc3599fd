#include "host/formats/svg/SvgPaintDescription.h"

#include "common/services/PaintLibrary.h"
#include "host/formats/svg/SvgPaint.h"
#include "host/render/FillRenderer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <QBuffer>
#include <QLocale>
#include <string_view>

namespace host::svg {

namespace {

// A description written as bytes: it is ASCII but for a pattern's content.
class DescriptionText {
public:
    explicit DescriptionText(qsizetype expected) : m_text(expected, Qt::Uninitialized) { }
    DescriptionText& operator<<(std::string_view text)
    {
        std::memcpy(room(text.size()), text.data(), text.size());
        m_size += text.size();
        return *this;
    }
    DescriptionText& operator<<(double number)
    {
        m_size += writeDescriptionNumber(number, room(kDescriptionNumberMax));
        return *this;
    }
    void matrix(const QTransform& t)
    {
        *this << "matrix(" << t.m11() << " " << t.m12() << " " << t.m21() << " " << t.m22() << " " << t.dx() << " "
              << t.dy() << ")";
    }
    void spread(QGradient::Spread spread)
    {
        switch (spread) {
        case QGradient::ReflectSpread: *this << " spreadMethod=\"reflect\""; break;
        case QGradient::RepeatSpread: *this << " spreadMethod=\"repeat\""; break;
        default: break;
        }
    }
    void stops(const QGradientStops& stops)
    {
        for (const auto& st : stops) {
            const std::array<char, 7> colour =
                colorBytes(st.second.red() | (st.second.green() << 8) | (st.second.blue() << 16));
            *this << "<stop offset=\"" << st.first << "\" stop-color=\"" << std::string_view(colour.data(), 7) << "\"";
            if (st.second.alpha() < 255)
                *this << " stop-opacity=\"" << std::round(st.second.alphaF() * 1000.0) / 1000.0 << "\"";
            *this << "/>";
        }
    }
    QByteArray take()
    {
        m_text.truncate(qsizetype(m_size));
        m_text.squeeze();  // every paint of a drawing keeps one
        return std::move(m_text);
    }

private:
    // Where the next bytes go, with room for size of them.
    char* room(size_t size)
    {
        if (m_size + size > size_t(m_text.size()))
            m_text.resize(std::max(2 * m_text.size(), qsizetype(m_size + size)));
        return m_text.data() + m_size;
    }
    QByteArray m_text;
    size_t m_size = 0;
};

QString matrixText(const QTransform& t)
{
    DescriptionText text(96);
    text.matrix(t);
    return QString::fromLatin1(text.take());
}

}  // namespace

namespace {

// Seven significant digits in %g's form as QString::number(v, 'g', 7) writes them: exponent
// form ("1e-05", "1.234568e+07") outside 1e-4 ≤ |v| < 1e7, trailing zeros dropped, the exact
// binary value rounded with halves away from zero. std::to_chars writes the same but rounds
// halves to even: it serves only where no half can occur.
size_t generalDigits(double v, char* out)
{
    const std::to_chars_result r = std::to_chars(out, out + kDescriptionNumberMax, v, std::chars_format::general, 7);
    return size_t(r.ptr - out);
}

// The same worked out with integers for 1e-4 ≤ |v| < 1e20, where a value can lie halfway
// between two seven-digit ones (below, |v| = odd·5^s/10^s with s ≥ 14 has ten digits at
// least; above, a half would need an odd part over 2^53). |v| = m·2^e and the digits are
// q = |v|/10^p rounded, with p such that q has seven digits. 0 outside that range.
size_t exactDigits(double v, char* out)
{
    const double a = std::fabs(v);
    if (!(a >= 1e-4 && a < 1e20))
        return 0;
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    const int biased = int(bits >> 52);  // never 0: no subnormal is this large
    const uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | uint64_t(1) << 52;
    const int e = biased - 1075;  // -66 ≤ e ≤ 14 here
    static constexpr uint64_t kTen[] = {1,           10,           100,           1000,           10000,
                                        100000,      1000000,      10000000,      100000000,      1000000000,
                                        10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};
    using Wide = unsigned __int128;
    // The decimal exponent of the first digit: guessed from the binary one (log10 2 ≈
    // 1233/4096), then put right by the number of digits q has.
    int x = (biased - 1023) * 1233 >> 12;
    uint64_t q = 0;
    bool up = false;
    for (int tries = 0;; ++tries) {
        const int p = x - 6;
        if (tries > 3 || p < -10 || p > 14)
            return 0;
        Wide n = m;
        if (p < 0)
            n *= kTen[-p];
        if (e >= 0)
            n <<= e;
        if (p <= 0 && e < 0) {
            // Divided by a power of two: shifts.
            q = uint64_t(n >> -e);
            const Wide rest = n & ((Wide(1) << -e) - 1);
            up = rest >= Wide(1) << (-e - 1);
        } else {
            Wide d = p > 0 ? kTen[p] : 1;
            if (e < 0)
                d <<= -e;
            q = uint64_t(n / d);
            up = 2 * (n - Wide(q) * d) >= d;
        }
        if (q < 1000000)
            --x;
        else if (q >= 10000000)
            ++x;
        else
            break;
    }
    if (up && ++q == 10000000) {
        q = 1000000;
        ++x;
    }
    char digits[7];
    for (int i = 6; i >= 0; --i) {
        digits[i] = char('0' + q % 10);
        q /= 10;
    }
    int count = 7;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    char* o = out;
    if (v < 0)
        *o++ = '-';
    if (x >= 7) {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            for (int i = 1; i < count; ++i)
                *o++ = digits[i];
        }
        *o++ = 'e';
        *o++ = '+';
        *o++ = char('0' + x / 10);
        *o++ = char('0' + x % 10);
    } else if (x >= 0) {
        for (int i = 0; i <= x; ++i)
            *o++ = i < count ? digits[i] : '0';
        if (count > x + 1) {
            *o++ = '.';
            for (int i = x + 1; i < count; ++i)
                *o++ = digits[i];
        }
    } else {
        *o++ = '0';
        *o++ = '.';
        for (int i = 1; i < -x; ++i)
            *o++ = '0';
        for (int i = 0; i < count; ++i)
            *o++ = digits[i];
    }
    return size_t(o - out);
}

}  // namespace

size_t writeDescriptionNumber(double v, char* out)
{
    if (!std::isfinite(v) || std::fabs(v) < 1e-9) {
        *out = '0';
        return 1;
    }
    // A number this far from zero never rounds to "-0".
    if (const size_t size = exactDigits(v, out))
        return size;
    return generalDigits(v, out);
}

QString descriptionNumber(double v)
{
    char digits[kDescriptionNumberMax];
    return QString::fromLatin1(digits, qsizetype(writeDescriptionNumber(v, digits)));
}

void describePaint(PaintFill& paint)
{
    DescriptionText d(160 + 64 * paint.stops.size()
                      + (paint.kind == PaintFill::Kind::Pattern ? paint.content.size() * 3 : 0));
    switch (paint.kind) {
    case PaintFill::Kind::Linear:
        d << "<linearGradient id=\"%ID%\" x1=\"" << paint.from.x() << "\" y1=\"" << paint.from.y() << "\" x2=\""
          << paint.to.x() << "\" y2=\"" << paint.to.y() << "\"";
        d.spread(paint.spread);
        d << ">";
        d.stops(paint.stops);
        d << "</linearGradient>";
        break;
    case PaintFill::Kind::Radial: {
        d << "<radialGradient id=\"%ID%\" cx=\"0\" cy=\"0\" r=\"1\"";
        // The focus is said only when it is not at the centre (a number that writes "0").
        auto written = [](double v) { return std::isfinite(v) && std::fabs(v) >= 1e-9; };
        if (written(paint.focus.x()) || written(paint.focus.y()))
            d << " fx=\"" << paint.focus.x() << "\" fy=\"" << paint.focus.y() << "\"";
        d << " gradientTransform=\"";
        d.matrix(paint.circle);
        d << "\"";
        d.spread(paint.spread);
        d << ">";
        d.stops(paint.stops);
        d << "</radialGradient>";
        break;
    }
    case PaintFill::Kind::Pattern: {
        d << "<pattern id=\"%ID%\" patternUnits=\"userSpaceOnUse\" width=\"" << paint.tile.width() << "\" height=\""
          << paint.tile.height() << "\" patternTransform=\"";
        d.matrix(paint.toBox);
        const QByteArray content = paint.content.toUtf8();
        d << "\">" << std::string_view(content.constData(), size_t(content.size())) << "</pattern>";
        break;
    }
    }
    paint.description = d.take();
    paint.key = PaintKey(paint.description);
}

std::shared_ptr<FillImage> paintTexture(std::shared_ptr<const PaintFill> paint)
{
    RememberPaint(paint->description, paint->key);
    auto image = std::make_shared<FillImage>();
    image->fileName = paint->key;
    image->nameKnown = true;
    image->paint = paint;
    // The sample is drawn from the paint alone, so the drawing keeps no hold on the image.
    image->setPictureDrawing([paint] {
        auto painted = std::make_shared<FillImage>();
        painted->paint = paint;
        FillData fill;
        fill.setUserTextured(std::move(painted));
        return render::renderFill(fill, QSize(64, 64));
    });
    return image;
}

std::shared_ptr<const FillImage> imageTexture(const QImage& tile)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    const QString description = QStringLiteral("<image width=\"%1\" height=\"%2\" href=\"data:image/png;base64,%3\"/>")
                                    .arg(tile.width())
                                    .arg(tile.height())
                                    .arg(QString::fromLatin1(png.toBase64()));
    auto image = std::make_shared<FillImage>();
    image->fileName = PaintKey(description);
    RememberPaint(description, image->fileName);
    image->nameKnown = true;
    image->setPicture(tile);
    return image;
}

QString patternBase(const PaintFill& paint)
{
    return QStringLiteral(
               "<pattern id=\"%ID%\" patternUnits=\"userSpaceOnUse\" width=\"%1\" height=\"%2\">%3</pattern>")
        .arg(descriptionNumber(paint.tile.width()), descriptionNumber(paint.tile.height()), paint.content);
}

QString placedPattern(const PaintFill& paint, const QString& baseId, const QRectF& box)
{
    const QTransform units(box.width(), 0, 0, box.height(), box.x(), box.y());
    return QStringLiteral("<pattern id=\"%ID%\" href=\"#%1\" patternTransform=\"%2\"/>")
        .arg(baseId, matrixText(paint.toBox * units));
}

}  // namespace host::svg
