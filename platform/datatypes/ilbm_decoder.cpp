// IFF ILBM pictures, the platform's own: BMHD, CMAP, CAMG and BODY, with
// 1 to 8 bitplanes (extra halfbrite and HAM too) or 24, uncompressed or
// ByteRun1, with or without a mask plane.
#include <algorithm>

#include "datatypes/iff_chunks.h"
#include "datatypes/picture.h"

namespace datatypes {

namespace {

const ULONG camgHam = 0x800;
const ULONG camgHalfbrite = 0x80;

struct Header {
    UWORD width, height;
    UBYTE planes, masking, compression;
};

// One row of one plane from the body, unpacked; false when the body ends first.
bool ReadRow(const IffChunk& body, size_t* at, UBYTE compression, UBYTE* out, size_t rowBytes) {
    if (compression == 0) {
        if (body.size - *at < rowBytes) return false;
        std::copy_n(body.data + *at, rowBytes, out);
        *at += rowBytes;
        return true;
    }
    size_t filled = 0;
    while (filled < rowBytes) {
        if (*at >= body.size) return false;
        auto n = static_cast<signed char>(body.data[(*at)++]);
        if (n >= 0) {
            size_t count = size_t(n) + 1;
            if (count > rowBytes - filled || body.size - *at < count) return false;
            std::copy_n(body.data + *at, count, out + filled);
            *at += count;
            filled += count;
        } else if (n != -128) {
            size_t count = size_t(-n) + 1;
            if (count > rowBytes - filled || *at >= body.size) return false;
            std::fill_n(out + filled, count, body.data[(*at)++]);
            filled += count;
        }
    }
    return true;
}

// The pens' colours: the CMAP, with black for pens it leaves out (a
// missing CMAP: a grey ramp), and the halves of extra halfbrite.
void Colours(const IffChunk* cmap, UBYTE planes, bool halfbrite, std::vector<ColorRegister>* colours) {
    size_t pens = size_t(1) << planes;
    colours->assign(pens, {0, 0, 0});
    for (size_t i = 0; i < pens; ++i) {
        if (cmap != nullptr && 3 * i + 2 < cmap->size) {
            (*colours)[i] = {cmap->data[3 * i], cmap->data[3 * i + 1], cmap->data[3 * i + 2]};
        } else if (cmap == nullptr) {
            auto grey = static_cast<UBYTE>(i * 255 / (pens - 1));
            (*colours)[i] = {grey, grey, grey};
        }
    }
    if (halfbrite) {
        for (size_t i = pens / 2; i < pens; ++i) {
            const ColorRegister& c = (*colours)[i - pens / 2];
            (*colours)[i] = {UBYTE(c.red / 2), UBYTE(c.green / 2), UBYTE(c.blue / 2)};
        }
    }
}

// HAM: each pixel holds a pen, or changes one gun of its left neighbour.
void HamToRgb(const std::vector<ULONG>& values, const Header& h, const std::vector<ColorRegister>& colours,
              std::vector<UBYTE>* rgb) {
    int dataBits = h.planes - 2;
    ULONG dataMask = (1UL << dataBits) - 1;
    for (ULONG y = 0; y < h.height; ++y) {
        ColorRegister c = colours[0];
        for (ULONG x = 0; x < h.width; ++x) {
            ULONG v = values[y * h.width + x];
            ULONG data = v & dataMask;
            // The data bits become the gun's high bits.
            auto gun = static_cast<UBYTE>((data << (8 - dataBits)) | (data >> (2 * dataBits - 8)));
            switch (v >> dataBits) {
                case 0:
                    c = colours[data];
                    break;
                case 1:
                    c.blue = gun;
                    break;
                case 2:
                    c.red = gun;
                    break;
                default:
                    c.green = gun;
                    break;
            }
            UBYTE* out = rgb->data() + 3 * (size_t(y) * h.width + x);
            out[0] = c.red;
            out[1] = c.green;
            out[2] = c.blue;
        }
    }
}

}  // namespace

LONG DecodeIlbm(const UBYTE* data, size_t size, Picture* picture) {
    std::vector<IffChunk> chunks;
    if (!ReadIffForm(data, size, MAKE_ID('I', 'L', 'B', 'M'), &chunks)) return DTERROR_INVALID_DATA;
    const IffChunk* bmhd = FindChunk(chunks, MAKE_ID('B', 'M', 'H', 'D'));
    const IffChunk* body = FindChunk(chunks, MAKE_ID('B', 'O', 'D', 'Y'));
    if (bmhd == nullptr || bmhd->size < 20) return DTERROR_INVALID_DATA;
    if (body == nullptr) return DTERROR_NOT_ENOUGH_DATA;
    Header h{BigWord(bmhd->data), BigWord(bmhd->data + 2), bmhd->data[8], bmhd->data[9], bmhd->data[10]};
    if (h.compression > 1) return DTERROR_UNKNOWN_COMPRESSION;
    if ((h.planes == 0 || h.planes > 8) && h.planes != 24) return DTERROR_INVALID_DATA;
    const IffChunk* camg = FindChunk(chunks, MAKE_ID('C', 'A', 'M', 'G'));
    ULONG mode = camg != nullptr && camg->size >= 4 ? BigLong(camg->data) : 0;
    bool ham = (mode & camgHam) && (h.planes == 6 || h.planes == 8);
    bool deep = ham || h.planes == 24;
    if (!StartPicture(picture, h.width, h.height, deep ? trueColourDepth : h.planes)) return DTERROR_INVALID_DATA;

    // Each row holds every plane in turn, then the mask plane if there is one.
    size_t rowBytes = ((size_t(h.width) + 15) / 16) * 2;
    int rowPlanes = h.planes + (h.masking == 1 ? 1 : 0);
    std::vector<UBYTE> row(rowBytes);
    std::vector<ULONG> values(size_t(h.width) * h.height, 0);
    size_t at = 0;
    for (ULONG y = 0; y < h.height; ++y) {
        for (int plane = 0; plane < rowPlanes; ++plane) {
            if (!ReadRow(*body, &at, h.compression, row.data(), rowBytes)) return DTERROR_NOT_ENOUGH_DATA;
            if (plane >= h.planes) continue;  // the mask: a printed picture has no background to show
            ULONG* out = values.data() + size_t(y) * h.width;
            for (ULONG x = 0; x < h.width; ++x) {
                if (row[x >> 3] & (0x80 >> (x & 7))) out[x] |= 1UL << plane;
            }
        }
    }
    const IffChunk* cmap = FindChunk(chunks, MAKE_ID('C', 'M', 'A', 'P'));
    if (!deep) {
        Colours(cmap, h.planes, (mode & camgHalfbrite) && h.planes == 6, &picture->colours);
        std::transform(values.begin(), values.end(), picture->pens.begin(), [](ULONG v) { return UBYTE(v); });
        return 0;
    }
    std::vector<UBYTE>& rgb = picture->rgb;
    if (ham) {
        std::vector<ColorRegister> colours;
        Colours(cmap, UBYTE(h.planes - 2), false, &colours);
        HamToRgb(values, h, colours, &rgb);
    } else {
        for (size_t i = 0; i < values.size(); ++i) {  // planes 0-7 red, 8-15 green, 16-23 blue
            rgb[3 * i] = UBYTE(values[i]);
            rgb[3 * i + 1] = UBYTE(values[i] >> 8);
            rgb[3 * i + 2] = UBYTE(values[i] >> 16);
        }
    }
    KeepFewColoursAsPens(picture);
    return 0;
}

}  // namespace datatypes
