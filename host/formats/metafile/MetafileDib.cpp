/*
 * Turns a device-independent bitmap stored inside a record into a QImage. decodeDib reads the
 * header, which is either the 12-byte core form or a 40-to-1024-byte info form, and checks the
 * size and depth. It then reads the colour table or the BI_BITFIELDS masks and takes one of three
 * paths: JPEG and PNG bytes go to Qt's image loader, RLE8 and RLE4 bytes go to decodeRle, and
 * uncompressed rows are unpacked pixel by pixel. Impossible values fault through the record, and
 * brushTexture hands an image on to the SVG code's texture maker.
 */
#include "host/formats/metafile/MetafileDib.h"

#include "host/formats/svg/SvgPaintDescription.h"

#include <algorithm>
#include <array>
#include <functional>

namespace host::metafile {

namespace {

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5;

// Index of the lowest set bit, or 32 for a zero mask; channel returns before calling it with zero.
int maskShift(uint32_t mask)
{
    int s = 0;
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
    // Example: the 5-bit mask 0x7C00 gives shift 10 and max 31, so a full field of 31 becomes 31 *
    // 255 / 31 = 255, and a field of 16 becomes 131.
    return int(((v & mask) >> shift) * 255u / max);
}

// Run-length encoded 8- or 4-bit pixels from `data` (length bytes): runs of one index (two
// alternating indices for 4 bits), literal stretches padded to whole words, and escapes for
// the end of a line, the end of the bitmap and a jump. Pixels the runs never reach stay clear.
QImage decodeRle(const uint8_t* data, size_t length, int width, int height, bool bottomUp, int bpp,
                 const std::function<QRgb(size_t)>& look)
{
    QImage img(width, height, QImage::Format_ARGB32);
    // A size too large to allocate gives a null image, which is returned unchanged.
    if (img.isNull())
        return img;
    img.fill(Qt::transparent);
    int64_t x = 0, y = 0;  // y counts rows in the order they are stored
    // put writes only inside the image and holds x at width, so overlong runs and jumps past the
    // edge are dropped rather than wrapping onto the next row; a bottom-up bitmap stores the last
    // image row first.
    const auto put = [&](size_t index) {
        if (x < width && y < height)
            img.setPixel(int(x), int(bottomUp ? height - 1 - y : y), look(index));
        x = std::min<int64_t>(x + 1, width);
    };
    size_t at = 0;
    // Every code is a byte pair, so a trailing odd byte is ignored; decoding also stops once every
    // row has been passed.
    while (at + 2 <= length && y < height) {
        const uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count) {
            for (int i = 0; i < count; ++i)
                put(bpp == 8 ? value : (i % 2 ? value & 0xF : value >> 4));
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // jump right and down
            if (at + 2 > length)
                break;
            // The jump offsets are unsigned bytes, so a jump can only move right and down.
            x = std::min<int64_t>(x + data[at], width);
            y += data[at + 1];
            at += 2;
        } else {  // a literal stretch of `value` pixels
            // One byte per pixel at 8 bits; at 4 bits two pixels share a byte, so an odd count
            // rounds up.
            const size_t bytes = bpp == 8 ? value : (size_t(value) + 1) / 2;
            if (at + bytes > length)
                break;
            for (int i = 0; i < value; ++i)
                put(bpp == 8 ? data[at + size_t(i)]
                             : (i % 2 ? data[at + size_t(i / 2)] & 0xF : data[at + size_t(i / 2)] >> 4));
            // Literals are padded to an even byte count: three 8-bit pixels take three bytes and
            // advance at by four.
            at += (bytes + 1) & ~size_t(1);
        }
    }
    return img;
}

}  // namespace

QImage decodeDib(const MetafileRecord& r, size_t infoAt, int64_t bitsAt, bool paletteIndices)
{
    FieldCursor c(r, infoAt);
    const uint32_t headerSize = c.u32();
    int64_t width, height;
    int bpp;
    uint32_t compression = BI_RGB, colorsUsed = 0;
    size_t entrySize = 4;
    // The core header has 16-bit fields and three-byte colour entries; its height is read signed,
    // so a top-down core bitmap is still recognised.
    if (headerSize == 12) {  // BITMAPCOREHEADER
        width = c.u16();
        height = c.i16();
        c.skip(2);  // planes
        bpp = c.u16();
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 1024) {  // BITMAPINFOHEADER and its successors
        r.need(infoAt, headerSize);
        width = c.i32();
        height = c.i32();
        c.skip(2);  // planes
        bpp = c.u16();
        compression = c.u32();
        c.skip(3 * 4);  // image size, resolution
        colorsUsed = c.u32();
    } else {
        r.bad(QStringLiteral("neznámá hlavička bitmapy"));
    }
    // A positive height means the rows are stored bottom-up and a negative one means top-down; the
    // magnitude is the row count.
    const bool bottomUp = height > 0;
    height = height < 0 ? -height : height;
    // Each side is capped before the product is taken, so the product cannot overflow and both
    // sides fit in int later on.
    if (width <= 0 || height <= 0 || width > kMaxDibPixels || height > kMaxDibPixels || width * height > kMaxDibPixels)
        r.bad(QStringLiteral("bitmapa má nepřípustné rozměry"));
    // Depth 0 passes only with compression values from BI_JPEG upward; of those, only JPEG and PNG
    // are decoded further down.
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32
        && !(bpp == 0 && compression >= BI_JPEG))
        r.bad(QStringLiteral("bitmapa má nepřípustnou barevnou hloubku"));

    // Colour table (or the three masks of BI_BITFIELDS).
    size_t tableAt = infoAt + headerSize;
    size_t tableCount = 0;
    // Indexed depths take colorsUsed entries, or 2^bpp when it is 0 (16 for 4 bits); direct-colour
    // depths have no table.
    if (bpp <= 8 && bpp > 0)
        tableCount = colorsUsed ? colorsUsed : (1u << bpp);
    if (tableCount > 256)
        r.bad(QStringLiteral("bitmapa má příliš velkou tabulku barev"));
    // A palette-index table holds 16-bit indices instead of colour entries.
    const size_t itemSize = paletteIndices ? 2 : entrySize;
    // The default masks are 5-5-5 for 16 bits and 8-8-8 for 32 bits; BI_BITFIELDS replaces them.
    std::array<uint32_t, 3> masks = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32)
        masks = {0xFF0000, 0x00FF00, 0x0000FF};
    size_t tableSize = tableCount * itemSize;
    if (compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)) {
        // After a plain header the masks follow it; later headers hold them after the count
        // of important colours.
        FieldCursor m(r, headerSize == 40 ? tableAt : c.at() + 4);
        for (uint32_t& mask : masks)
            mask = m.u32();
        // With the plain header, the 12 mask bytes stand where a table would be, so the pixels
        // start after them; tableCount is 0 here because the depth is 16 or 32.
        if (headerSize == 40)
            tableSize = 12;
    } else if (compression != BI_RGB && compression != BI_JPEG && compression != BI_PNG
               && !(compression == BI_RLE8 && bpp == 8) && !(compression == BI_RLE4 && bpp == 4)) {
        return {};  // other encodings are not drawn
    }
    r.needArray(tableAt, tableCount, itemSize);
    std::vector<QRgb> table(tableCount);
    for (size_t i = 0; i < tableCount; ++i) {
        if (paletteIndices) {
            // Only the low byte of each index becomes the grey level.
            const int g = r.u16(tableAt + 2 * i) & 0xFF;
            table[i] = qRgb(g, g, g);
        } else {
            const size_t at = tableAt + i * entrySize;
            // Table entries store blue, green and red in that order.
            table[i] = qRgb(r.u8(at + 2), r.u8(at + 1), r.u8(at));
        }
    }
    const size_t pixelsAt = bitsAt < 0 ? tableAt + tableSize : size_t(bitsAt);

    if (compression == BI_JPEG || compression == BI_PNG) {
        if (pixelsAt >= r.size())
            r.bad(QStringLiteral("data bitmapy leží mimo záznam"));
        QImage img;
        // The encoded stream is taken to run to the end of the record; bytes the loader cannot
        // read leave img null.
        img.loadFromData(r.data() + pixelsAt, qsizetype(r.size() - pixelsAt));
        return img;
    }

    // Indices past the table, which RLE data or a short colorsUsed can produce, draw black.
    const auto look = [&](size_t index) { return index < table.size() ? table[index] : qRgb(0, 0, 0); };
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        if (pixelsAt >= r.size())
            r.bad(QStringLiteral("data bitmapy leží mimo záznam"));
        return decodeRle(r.data() + pixelsAt, r.size() - pixelsAt, int(width), int(height), bottomUp, bpp, look);
    }

    // Rows are padded to whole 32-bit words: a width of 10 at 4 bits is 40 bits, rounded up to 64
    // bits, so each row takes 8 bytes.
    const size_t stride = size_t(((width * bpp + 31) / 32) * 4);
    r.needArray(pixelsAt, uint64_t(height), stride);
    QImage img(int(width), int(height), QImage::Format_RGB32);
    if (img.isNull())
        r.bad(QStringLiteral("bitmapa je příliš velká"));
    const uint8_t* base = r.data() + pixelsAt;
    for (int64_t y = 0; y < height; ++y) {
        // When the bitmap is bottom-up, image row y reads stored row height-1-y.
        const uint8_t* row = base + size_t(bottomUp ? height - 1 - y : y) * stride;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
        for (int64_t x = 0; x < width; ++x) {
            switch (bpp) {
            // At 1 and 4 bits, the leftmost pixel sits in the high bits of its byte.
            case 1: out[x] = look((row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: out[x] = look((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
            case 8: out[x] = look(row[x]); break;
            case 16: {
                // 16-bit pixels are little-endian.
                const uint32_t v = uint32_t(row[2 * x] | (row[2 * x + 1] << 8));
                out[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            // Only depth 32 reaches this case, because the checks above rule out every other
            // depth; the top byte lies outside the default masks.
            default: {
                const uint8_t* p = row + 4 * x;
                const uint32_t v =
                    uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
                out[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
            }
            }
        }
    }
    return img;
}

std::shared_ptr<const FillImage> brushTexture(QImage image)
{
    return host::svg::imageTexture(image);
}

}  // namespace host::metafile
