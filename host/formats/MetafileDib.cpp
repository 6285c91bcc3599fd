/*
 * Decodes a device-independent bitmap found inside one metafile record into a QImage, checking
 * every read against the record. The header's size chooses the layout: a 12-byte core header with
 * 16-bit fields and 3-byte colour entries, or a header of 40 bytes or more. The colour table, or
 * the three BI_BITFIELDS masks, follows the header. The pixel rows follow the table unless bitsAt
 * gives their offset.
 */
#include "host/formats/MetafileDib.h"

#include <array>

namespace host::metafile {

namespace {

constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5;

int maskShift(uint32_t mask)
{
    int s = 0;
    // Counts the zero bits below the lowest set bit; a zero mask gives 32.
    while (s < 32 && !(mask & (1u << s)))
        ++s;
    return s;
}

// One channel from a masked value scaled to 0..255.
int channel(uint32_t v, uint32_t mask)
{
    if (!mask)
        return 0;
    const int shift = maskShift(mask);
    const uint32_t max = mask >> shift;
    // The channel is scaled to 0..255. For a 5-bit mask such as 0x7C00 the shift is 10 and the
    // maximum is 31, so a field value of 31 gives 255.
    return int(((v & mask) >> shift) * 255u / max);
}

}  // namespace

QImage decodeDib(const MetafileRecord& r, size_t infoAt, int64_t bitsAt, bool paletteIndices)
{
    const uint32_t headerSize = r.u32(infoAt);
    int64_t width, height;
    int bpp;
    uint32_t compression = BI_RGB, colorsUsed = 0;
    size_t entrySize = 4;
    if (headerSize == 12) {
        width = r.u16(infoAt + 4);
        // The core header stores the height signed, like the 40-byte one. A negative height means
        // rows are stored top-down.
        height = r.i16(infoAt + 6);
        bpp = r.u16(infoAt + 10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 1024) {
        r.need(infoAt, headerSize);
        width = r.i32(infoAt + 4);
        height = r.i32(infoAt + 8);
        bpp = r.u16(infoAt + 14);
        compression = r.u32(infoAt + 16);
        colorsUsed = r.u32(infoAt + 32);
    } else {
        r.bad(QStringLiteral("neznámá hlavička bitmapy"));
    }
    const bool bottomUp = height > 0;
    height = height < 0 ? -height : height;
    // Each side and the area are bounded by kMaxDibPixels. The 64-bit product cannot overflow
    // because each side is already bounded.
    if (width <= 0 || height <= 0 || width > kMaxDibPixels || height > kMaxDibPixels || width * height > kMaxDibPixels)
        r.bad(QStringLiteral("bitmapa má nepřípustné rozměry"));
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32 && !(bpp == 0 && compression >= BI_JPEG))
        r.bad(QStringLiteral("bitmapa má nepřípustnou barevnou hloubku"));

    // Colour table (or the three masks of BI_BITFIELDS).
    size_t tableAt = infoAt + headerSize;
    size_t tableCount = 0;
    if (bpp <= 8 && bpp > 0)
        tableCount = colorsUsed ? colorsUsed : (1u << bpp);
    if (tableCount > 256)
        r.bad(QStringLiteral("bitmapa má příliš velkou tabulku barev"));
    const size_t itemSize = paletteIndices ? 2 : entrySize;
    // These defaults are the masks used when 16- or 32-bit pixels come without BI_BITFIELDS.
    std::array<uint32_t, 3> masks = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32)
        masks = {0xFF0000, 0x00FF00, 0x0000FF};
    size_t tableSize = tableCount * itemSize;
    if (compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)) {
        // Behind a 40-byte header the masks follow it and take the table's 12 bytes. Longer
        // headers carry them at offsets 40..48.
        if (headerSize == 40) {
            masks = {r.u32(tableAt), r.u32(tableAt + 4), r.u32(tableAt + 8)};
            tableSize = 12;
        } else {
            masks = {r.u32(infoAt + 40), r.u32(infoAt + 44), r.u32(infoAt + 48)};
        }
    } else if (compression != BI_RGB && compression != BI_JPEG && compression != BI_PNG) {
        return {};  // run-length encodings are not drawn
    }
    r.needArray(tableAt, tableCount, itemSize);
    std::vector<QRgb> table(tableCount);
    for (size_t i = 0; i < tableCount; ++i) {
        if (paletteIndices) {
            // With paletteIndices each entry is a 16-bit index, and its low byte is drawn as a
            // grey level.
            const int g = r.u16(tableAt + 2 * i) & 0xFF;
            table[i] = qRgb(g, g, g);
        } else {
            const size_t at = tableAt + i * entrySize;
            table[i] = qRgb(r.u8(at + 2), r.u8(at + 1), r.u8(at));
        }
    }
    const size_t pixelsAt = bitsAt < 0 ? tableAt + tableSize : size_t(bitsAt);

    if (compression == BI_JPEG || compression == BI_PNG) {
        if (pixelsAt >= r.size())
            r.bad(QStringLiteral("data bitmapy leží mimo záznam"));
        QImage img;
        img.loadFromData(r.data() + pixelsAt, qsizetype(r.size() - pixelsAt));
        return img;
    }

    // Rows are padded to whole 32-bit words. A width of 3 at 24 bpp needs 72 bits, which rounds up
    // to 12 bytes.
    const size_t stride = size_t(((width * bpp + 31) / 32) * 4);
    r.needArray(pixelsAt, uint64_t(height), stride);
    QImage img(int(width), int(height), QImage::Format_RGB32);
    if (img.isNull())
        r.bad(QStringLiteral("bitmapa je příliš velká"));
    const uint8_t* base = r.data() + pixelsAt;
    // Indices beyond the colour table give black.
    const auto look = [&](size_t index) { return index < table.size() ? table[index] : qRgb(0, 0, 0); };
    for (int64_t y = 0; y < height; ++y) {
        // Bottom-up images store the last row first, so output row y reads stored row height-1-y.
        const uint8_t* row = base + size_t(bottomUp ? height - 1 - y : y) * stride;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
        for (int64_t x = 0; x < width; ++x) {
            switch (bpp) {
            case 1: out[x] = look((row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: out[x] = look((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
            case 8: out[x] = look(row[x]); break;
            case 16: {
                const uint32_t v = uint32_t(row[2 * x] | (row[2 * x + 1] << 8));
                out[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            default: {
                const uint8_t* p = row + 4 * x;
                const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
                out[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
            }
            }
        }
    }
    return img;
}

}  // namespace host::metafile
