// Adobe Swatch Exchange: "ASEF", version 1.0, a count of blocks, then blocks of a type and a
// length. A group start carries a name (the palette's); a colour entry carries a name, a
// colour model (RGB, CMYK, LAB, Gray) with its values as 32-bit floats and a colour type. All
// numbers big-endian, names UTF-16 with a closing zero.
#include "palette/exchange/PaletteFormats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <QColor>
#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr uint16_t kGroupStart = 0xC001;
constexpr uint16_t kGroupEnd = 0xC002;
constexpr uint16_t kColorEntry = 0x0001;
constexpr uint16_t kNormalColor = 2;

// Reads fields in order; a read past the end is a damaged file.
class Cursor {
public:
    // Holds references to the bytes and the file name, so it must not outlive them. m_offset
    // starts at the first byte and moves only forward, except through seek.
    Cursor(const QByteArray& bytes, const QString& fileName) : m_bytes(bytes), m_fileName(fileName) { }
    qsizetype offset() const { return m_offset; }
    bool atEnd() const { return m_offset >= m_bytes.size(); }
    void need(qsizetype n) const
    {
        // Throws through invalid when n is negative or fewer than n bytes remain. Comparing the
        // remaining size with n, rather than adding n to the offset, keeps the test from
        // overflowing.
        if (n < 0 || m_bytes.size() - m_offset < n)
            palette_codec::invalid(m_fileName,
                                   QStringLiteral("soubor končí uprostřed bloku (pozice %1).").arg(m_offset));
    }
    uint16_t u16()
    {
        need(2);
        const auto v = qFromBigEndian<uint16_t>(m_bytes.constData() + m_offset);
        m_offset += 2;
        return v;
    }
    uint32_t u32()
    {
        need(4);
        const auto v = qFromBigEndian<uint32_t>(m_bytes.constData() + m_offset);
        m_offset += 4;
        return v;
    }
    // The four big-endian bytes are the float's bit pattern and are reinterpreted without any
    // numeric conversion.
    float f32() { return std::bit_cast<float>(u32()); }
    QByteArray raw(qsizetype n)
    {
        need(n);
        QByteArray v = m_bytes.mid(m_offset, n);
        m_offset += n;
        return v;
    }
    QString name()
    {
        const uint16_t length = u16();  // UTF-16 units with the closing zero
        QString text;
        // Example: "Red" is stored as 4, then R, e, d and 0. A zero ends the text only in the last
        // position, so a zero anywhere earlier is kept as a character.
        for (uint16_t i = 0; i < length; ++i) {
            const char16_t c = char16_t(u16());
            if (c == 0 && i + 1 == length)
                break;
            text.append(QChar(c));
        }
        return text;
    }
    // Used to jump to a block's declared end, which skips any bytes of the block that were not
    // read.
    void seek(qsizetype offset) { m_offset = offset; }

private:
    const QByteArray& m_bytes;
    const QString& m_fileName;
    qsizetype m_offset = 0;
};

// Maps a 0–1 float to 0–255 with rounding: 0.5 gives 127.5, which rounds to 128. Values outside
// the range are clamped.
int channel(float v)
{
    return std::clamp(int(std::lround(double(v) * 255.0)), 0, 255);
}

int32_t packed(const QColor& c)
{
    // Red goes in the low byte, then green, then blue: (0x12, 0x34, 0x56) becomes 0x563412, the
    // same layout the readers build with shifts.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// CIE L*a*b* (D50, as the format's producers write it) to sRGB.
int32_t fromLab(float L, float a, float b)
{
    const double fy = (double(L) + 16.0) / 116.0, fx = fy + double(a) / 500.0, fz = fy - double(b) / 200.0;
    // inv is the inverse of the Lab companding function: cubic above 6/29, linear below it. X and
    // Z are then scaled by the D50 white point.
    const auto inv = [](double t) {
        return t > 6.0 / 29.0 ? t * t * t : 3 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0);
    };
    const double X = 0.96422 * inv(fx), Y = inv(fy), Z = 0.82521 * inv(fz);
    // Bradford-adapted D50 XYZ to linear sRGB.
    const double rl = 3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z;
    const double gl = -0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z;
    const double bl = 0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z;
    const auto gamma = [](double v) {
        // Clamped before the sRGB transfer curve, so an out-of-gamut colour lands on the nearest
        // channel limit.
        v = std::clamp(v, 0.0, 1.0);
        return float(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
    };
    return channel(gamma(rl)) | (channel(gamma(gl)) << 8) | (channel(gamma(bl)) << 16);
}

void putU16(QByteArray& out, uint16_t v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray& out, uint32_t v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

void putName(QByteArray& out, const QString& name)
{
    // The count includes the closing zero, as Cursor::name expects: "Red" writes 4.
    putU16(out, uint16_t(name.size() + 1));
    for (QChar c : name)
        putU16(out, c.unicode());
    putU16(out, 0);
}

void putBlock(QByteArray& out, uint16_t type, const QByteArray& body)
{
    putU16(out, type);
    // The length covers only the body, not the six bytes of type and length.
    putU32(out, uint32_t(body.size()));
    out.append(body);
}

}  // namespace

namespace palette_codec {

PaletteFile readAse(const QByteArray& bytes, const QString& fileName)
{
    Cursor in(bytes, fileName);
    // raw throws first if the file is shorter than four bytes. The minor version after the major
    // one is read and ignored.
    if (in.raw(4) != "ASEF")
        invalid(fileName, QStringLiteral("chybí značka ASEF."));
    const uint16_t major = in.u16();
    in.u16();
    if (major != 1)
        invalid(fileName, QStringLiteral("verze %1 není podporována.").arg(major));
    const uint32_t blocks = in.u32();
    PaletteFile palette;
    for (uint32_t i = 0; i < blocks; ++i) {
        const uint16_t type = in.u16();
        const uint32_t length = in.u32();
        // Checking the whole declared length up front means end lies inside the buffer, so the
        // seek below cannot leave it.
        in.need(qsizetype(length));
        const qsizetype end = in.offset() + qsizetype(length);
        if (type == kGroupStart) {
            const QString name = in.name();
            // Only the first group's name becomes the palette's name.
            if (palette.name.isEmpty())
                palette.name = name;
        } else if (type == kColorEntry) {
            PaletteEntry entry;
            entry.name = in.name();
            const QByteArray model = in.raw(4);
            int32_t rgb = 0;
            if (model == "RGB ") {
                const float r = in.f32(), g = in.f32(), b = in.f32();
                rgb = channel(r) | (channel(g) << 8) | (channel(b) << 16);
            } else if (model == "CMYK") {
                const float c = in.f32(), m = in.f32(), y = in.f32(), k = in.f32();
                rgb = packed(QColor::fromCmykF(std::clamp(c, 0.f, 1.f), std::clamp(m, 0.f, 1.f),
                                               std::clamp(y, 0.f, 1.f), std::clamp(k, 0.f, 1.f)));
            } else if (model == "Gray") {
                const int v = channel(in.f32());
                rgb = v | (v << 8) | (v << 16);
            } else if (model == "LAB ") {
                const float L = in.f32(), a = in.f32(), b = in.f32();
                // L is stored as a fraction, so it is scaled to 0–100 before conversion; a and b
                // are used as stored.
                rgb = fromLab(L * 100.0f, a, b);
            } else {
                // The position reported is the start of the four model bytes just read.
                invalid(fileName,
                        QStringLiteral("barevný model \"%1\" na pozici %2 není znám.")
                            .arg(QString::fromLatin1(model))
                            .arg(in.offset() - 4));
            }
            entry.fill = SolidFill(rgb);
            palette.entries.append(entry);
        } else if (type != kGroupEnd) {
            // Blocks of other kinds are passed over.
        }
        // Reading beyond end means the block's contents overran their declared length. Here end -
        // length - 6 is the start of the block's six-byte header.
        if (in.offset() > end)
            invalid(fileName, QStringLiteral("blok na pozici %1 je delší než udává.").arg(end - qsizetype(length) - 6));
        // Moving to end skips the colour type after the values, as well as the bodies of group
        // ends and unknown blocks.
        in.seek(end);
    }
    // A file with no named group takes its file name up to the last dot: "warm.tones.ase" gives
    // "warm.tones".
    if (palette.name.isEmpty())
        palette.name = QFileInfo(fileName).completeBaseName();
    return palette;
}

QByteArray writeAse(const PaletteFile& palette)
{
    QByteArray out("ASEF");
    putU16(out, 1);
    putU16(out, 0);
    // The count is the entries plus two: the group start and group end that bracket them.
    putU32(out, uint32_t(palette.entries.size() + 2));
    QByteArray group;
    putName(group, palette.name);
    putBlock(out, kGroupStart, group);
    for (const PaletteEntry& e : palette.entries) {
        QByteArray body;
        putName(body, e.name);
        body.append("RGB ", 4);
        const int32_t c = e.fill.ForeColorRGB;
        for (int shift : {0, 8, 16})
            putU32(body, std::bit_cast<uint32_t>(float((c >> shift) & 0xFF) / 255.0f));
        putU16(body, kNormalColor);
        putBlock(out, kColorEntry, body);
    }
    putBlock(out, kGroupEnd, {});
    return out;
}

}  // namespace palette_codec
