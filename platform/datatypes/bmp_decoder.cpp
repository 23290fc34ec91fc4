// BMP pictures: the OS/2 and Windows headers, 1, 4 and 8 bits of pens,
// 16, 24 and 32 bits of true colour (plain or with bit fields), bottom-up
// or top-down. Run-length compressed files are refused.
#include <cstdint>

#include "datatypes/picture.h"

namespace datatypes {

namespace {

// Turns the bytes of a BMP file held in memory into a Picture. DecodeBmp reads the header, then
// checks the palette and the pixel data against the size of the file before StartPicture readies
// the picture, so a refusal before that call leaves it untouched. Rows are then copied top first:
// palette files fill the pens, deeper ones go through Little and Field into rgb. The result is 0
// or a DTERROR_ code.
const ULONG compressionNone = 0;
const ULONG compressionBitFields = 3;

// Goes from the last byte down, so the result does not depend on the host's byte order or
// alignment: 0x36 0x04 gives 0x0436. At most four bytes fit the result.
ULONG Little(const UBYTE* p, int bytes) {
    ULONG value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

// One gun from a bit field of a deep pixel, scaled to 8 bits.
UBYTE Field(ULONG pixel, ULONG mask) {
    // A zero mask has no lowest bit to count and would make the division below divide by zero.
    if (mask == 0) return 0;
    int shift = __builtin_ctz(mask);
    ULONG max = mask >> shift;
    // With mask 0x03E0 the shift is 5 and max 31, so a field of 16 gives 16 * 255 / 31 = 131. The
    // product needs 64 bits when the mask is wide.
    return static_cast<UBYTE>(uint64_t((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

LONG DecodeBmp(const UBYTE* data, size_t size, Picture* picture) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return DTERROR_INVALID_DATA;
    ULONG offset = Little(data + 10, 4);
    ULONG headerSize = Little(data + 14, 4);
    bool core = headerSize == 12;
    if (!core && (headerSize < 40 || headerSize > 124)) return DTERROR_INVALID_DATA;
    if (size < 14 + headerSize) return DTERROR_NOT_ENOUGH_DATA;
    const UBYTE* h = data + 14;
    LONG width = core ? LONG(Little(h + 4, 2)) : LONG(Little(h + 4, 4));
    LONG height = core ? LONG(Little(h + 6, 2)) : LONG(Little(h + 8, 4));
    ULONG bits = core ? Little(h + 10, 2) : Little(h + 14, 2);
    ULONG compression = core ? compressionNone : Little(h + 16, 4);
    bool topDown = height < 0;
    // Negated as unsigned, so that even the lowest LONG has a defined result.
    ULONG rows = topDown ? 0 - ULONG(height) : ULONG(height);
    if (width <= 0 || !SizeAllowed(ULONG(width), rows)) return DTERROR_INVALID_DATA;
    bool palette = bits == 1 || bits == 4 || bits == 8;
    if (!palette && bits != 16 && bits != 24 && bits != 32) return DTERROR_INVALID_DATA;
    if (compression != compressionNone && !(compression == compressionBitFields && (bits == 16 || bits == 32)))
        return DTERROR_UNKNOWN_COMPRESSION;

    // Deep pixels: 5-5-5 and 8-8-8 unless bit fields say otherwise; their
    // masks follow a 40-byte header and are inside the longer ones.
    ULONG masks[3] = {bits == 16 ? 0x7C00u : 0xFF0000u, bits == 16 ? 0x03E0u : 0x00FF00u, bits == 16 ? 0x001Fu : 0xFFu};
    if (compression == compressionBitFields) {
        if (size < 14 + 40 + 12) return DTERROR_NOT_ENOUGH_DATA;
        for (int i = 0; i < 3; ++i) masks[i] = Little(h + 40 + 4 * i, 4);
    }
    std::vector<ColorRegister> colours;
    if (palette) {
        ULONG used = core ? 0 : Little(h + 32, 4);
        // A count of 0 or one too large means the full palette. With 4 bits and 10 used, ten
        // entries are read and the resize below adds six black ones, so every pen a pixel can hold
        // has a colour.
        ULONG count = used != 0 && used < (1UL << bits) ? used : 1UL << bits;
        size_t entry = core ? 3 : 4;
        size_t start = 14 + headerSize;
        if (start > size || (size - start) / entry < count) return DTERROR_NOT_ENOUGH_DATA;
        for (ULONG i = 0; i < count; ++i) {
            const UBYTE* c = data + start + i * entry;
            colours.push_back({c[2], c[1], c[0]});
        }
        colours.resize(size_t(1) << bits, ColorRegister{0, 0, 0});
    }

    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
    size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    // Dividing what is left avoids a product of stride and rows that could overflow.
    if (offset > size || (size - offset) / stride < rows) return DTERROR_NOT_ENOUGH_DATA;
    if (!StartPicture(picture, ULONG(width), rows, palette ? UBYTE(bits) : trueColourDepth))
        return DTERROR_INVALID_DATA;
    std::vector<UBYTE>& rgb = picture->rgb;
    for (ULONG y = 0; y < rows; ++y) {
        const UBYTE* row = data + offset + stride * (topDown ? y : rows - 1 - y);
        for (ULONG x = 0; x < ULONG(width); ++x) {
            size_t at = size_t(y) * width + x;
            if (palette) {
                ULONG bit = x * bits;
                // The leftmost pixel is in the highest bits. With 4 bits, x = 2 gives bit 8, byte
                // 1, shift 4; x = 3 gives the same byte with shift 0.
                picture->pens[at] = UBYTE((row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
                continue;
            }
            ULONG pixel = Little(row + x * (bits / 8), int(bits / 8));
            for (int gun = 0; gun < 3; ++gun) rgb[3 * at + gun] = Field(pixel, masks[gun]);
        }
    }
    if (palette) {
        picture->colours = std::move(colours);
    } else {
        KeepFewColoursAsPens(picture);
    }
    return 0;
}

}  // namespace datatypes
