// DumpRastPort and CheckDump; see graphics_dump.h.
//
// A bitmap's pixels are pens of the colour map, or true colour in a
// bitmap of depth 24. A printer that shades itself (PostScript) gets the
// picture's own pixels where it prints them larger, and scales them
// itself; a printer of dots gets a sample for every dot. Each sample is
// the nearest pixel both ways, and becomes, by the shade setting:
// - black and white: a dot where the brightness is below the threshold
//   (16ths of full brightness);
// - grey: the brightness, or for a printer of dots that brightness
//   dithered to black dots;
// - colour: red, green and blue, or for a printer of dots their dithered
//   complements cyan, magenta and yellow.
// A baseline JPEG of the picture given with the request goes to a
// printer that reads JPEG as it is, when the whole bitmap of true colour
// prints in colour: its pixels unchanged, and far fewer bytes.
// Dithering: ordered (a 4 × 4 Bayer matrix), halftone (4 × 4 clustered
// dots growing from the cell's centre) or error diffusion (Floyd and
// Steinberg, one row of errors carried down per plane).
//
// Note: the platform takes the pixels' aspect from the display mode in
// io_Modes; the stand-in's screens have square pixels, so io_Modes is
// not read.
#include "devices/printer/graphics_dump.h"

#include <algorithm>
#include <array>
#include <vector>

#include "devices/printer/picture_size.h"
#include "graphics/gfx.h"
#include "platform/hooks.h"
#include "utility/tag_lists.h"

namespace printer {

namespace {

const size_t kBandBytes = 64 * 1024;
// The JPEG's bytes a band takes: its ASCII85 text is a quarter larger.
const size_t kJpegBandBytes = 48 * 1024;

typedef std::array<UBYTE, 3> Rgb;

const UBYTE kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
const UBYTE kCluster[4][4] = {{12, 5, 6, 13}, {4, 0, 1, 7}, {11, 3, 2, 8}, {15, 10, 9, 14}};

UBYTE Brightness(const Rgb& rgb) {
    return UBYTE((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000);
}

// The colour of every pen: the colour map's, a grey ramp of the bitmap's
// depth without one, black for a pen the map does not have.
std::array<Rgb, 256> Palette(const IODRPReq& request) {
    std::array<Rgb, 256> palette{};
    const ColorMap* map = request.io_ColorMap;
    UBYTE depth = request.io_RastPort->BitMap->Depth;
    ULONG top = depth >= 1 && depth <= 8 ? (1u << depth) - 1 : 255;
    for (ULONG pen = 0; pen < 256; ++pen) {
        if (map && map->ColorTable) {
            if (pen < map->Count)
                palette[pen] = {map->ColorTable[3 * pen], map->ColorTable[3 * pen + 1], map->ColorTable[3 * pen + 2]};
        } else {
            UBYTE grey = UBYTE(std::min<ULONG>(pen, top) * 255 / top);
            palette[pen] = {grey, grey, grey};
        }
    }
    return palette;
}

// Makes dots of samples, plane by plane, keeping what error diffusion
// carries from row to row.
class Ditherer {
public:
    Ditherer(UBYTE method, ULONG width, int planes) : method_(method) {
        if (method == DITHER_DIFFUSION) errors_.assign(size_t(planes) * 2, std::vector<int>(width + 2, 0));
    }
    // TRUE where the dot of `value` (0 dark to 255 light) at x, y is inked.
    bool Ink(int plane, ULONG x, ULONG y, int value) {
        if (method_ == DITHER_ORDERED) return value < kBayer[y % 4][x % 4] * 16 + 8;
        if (method_ == DITHER_HALFTONE) return value < kCluster[y % 4][x % 4] * 16 + 8;
        std::vector<int>& here = errors_[size_t(plane) * 2 + (y & 1)];
        std::vector<int>& below = errors_[size_t(plane) * 2 + (~y & 1)];
        if (x == 0) std::fill(below.begin(), below.end(), 0);
        int wanted = value + here[x + 1];
        bool ink = wanted < 128;
        int error = wanted - (ink ? 0 : 255);
        here[x + 2] += error * 7 / 16;
        below[x] += error * 3 / 16;
        below[x + 1] += error * 5 / 16;
        below[x + 2] += error / 16;
        return ink;
    }

private:
    UBYTE method_;
    std::vector<std::vector<int>> errors_;
};

void SetDot(UBYTE* plane, ULONG x) {
    plane[x / 8] |= UBYTE(0x80 >> (x % 8));
}

// The colour of pixel x of a bitmap row: true colour, or its pen's.
class PixelColours {
public:
    explicit PixelColours(const IODRPReq& request)
        : deep_(request.io_RastPort->BitMap->Depth == BITMAP_TRUECOLOR_DEPTH), palette_(Palette(request)) {}
    Rgb At(const UBYTE* row, ULONG x) const {
        if (deep_) return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
        return palette_[row[x]];
    }

private:
    bool deep_;
    std::array<Rgb, 256> palette_;
};

// The bitmap's rows: its own, or those its source hook gives, one row
// held at a time.
class SourceRows {
public:
    SourceRows(const IODRPReq& request, const TagItem* tags)
        : request_(request),
          bitMap_(request.io_RastPort->BitMap),
          hook_(reinterpret_cast<Hook*>(utility::GetTagData(DRPA_SourceRows, 0, tags))) {
        if (!bitMap_->Planes[0]) row_.resize(bitMap_->BytesPerRow);
    }
    // Row y, or NULL when the hook cannot give it; y never goes back.
    const UBYTE* Row(ULONG y) {
        if (bitMap_->Planes[0]) return bitMap_->Planes[0] + size_t(y) * bitMap_->BytesPerRow;
        if (y == held_) return row_.data();
        DRPSourceRow message = {y, row_.data()};
        if (!CallHookFunction(hook_, const_cast<IODRPReq*>(&request_), &message)) return nullptr;
        held_ = y;
        return row_.data();
    }

private:
    const IODRPReq& request_;
    const BitMap* bitMap_;
    Hook* hook_;
    std::vector<UBYTE> row_;
    ULONG held_ = ~ULONG(0);
};

}  // namespace

const TagItem* DumpTags(const IORequest* request) {
    return request->io_Command == PRD_DUMPRPORTTAGS ? reinterpret_cast<const IODRPTagsReq*>(request)->io_TagList
                                                    : nullptr;
}

BYTE CheckDump(const IODRPReq& request, const TagItem* tags, const PrinterDriver& driver) {
    if (!driver.PrintsGraphics()) return PDERR_NOTGRAPHICS;
    const RastPort* rp = request.io_RastPort;
    const BitMap* bitMap = rp ? rp->BitMap : nullptr;
    bool pixels = bitMap && (bitMap->Planes[0] || utility::GetTagData(DRPA_SourceRows, 0, tags) != 0);
    if (!pixels || request.io_SrcWidth == 0 || request.io_SrcHeight == 0 ||
        ULONG(request.io_SrcX) + request.io_SrcWidth > gfx::BitMapWidth(bitMap) ||
        ULONG(request.io_SrcY) + request.io_SrcHeight > bitMap->Rows) {
        return PDERR_BADDIMENSION;
    }
    return 0;
}

namespace {

// The request's JPEG, when it may print instead of the pixels; NULL else.
const UBYTE* PassedJpeg(const IODRPReq& request, const TagItem* tags, const Preferences& preferences,
                        const PrinterDriver& driver, ULONG* size) {
    const BitMap* bitMap = request.io_RastPort->BitMap;
    auto* jpeg = reinterpret_cast<const UBYTE*>(utility::GetTagData(DRPA_JPEGData, 0, tags));
    *size = ULONG(utility::GetTagData(DRPA_JPEGSize, 0, tags));
    bool whole = request.io_SrcX == 0 && request.io_SrcY == 0 && request.io_SrcWidth == gfx::BitMapWidth(bitMap) &&
                 request.io_SrcHeight == bitMap->Rows;
    bool passes = jpeg && *size > 0 && driver.PrintsJpeg() && preferences.PrintShade == SHADE_COLOR &&
                  bitMap->Depth == BITMAP_TRUECOLOR_DEPTH && whole;
    return passes ? jpeg : nullptr;
}

// The JPEG as the picture, band by band.
BYTE DumpJpeg(DriverPicture picture, const UBYTE* jpeg, ULONG size, PrinterDriver& driver, const SendBand& send) {
    picture.planes = 3;
    picture.bits = 8;
    std::string band;
    driver.BeginJpeg(picture, band);
    for (ULONG at = 0; at < size; at += ULONG(kJpegBandBytes)) {
        driver.JpegBytes(jpeg + at, std::min<size_t>(kJpegBandBytes, size - at), band);
        if (BYTE error = send(band)) return error;
    }
    driver.EndPicture(band);
    return send(band);
}

}  // namespace

BYTE DumpRastPort(const IODRPReq& request, const TagItem* tags, const Preferences& preferences, PrinterDriver& driver,
                  const SendBand& send) {
    DriverPicture picture;
    picture.dpi = driver.Dpi(preferences.PrintDensity);
    Dots size = PictureSize(request, preferences, picture.dpi);
    picture.columns = size.width;
    picture.rows = size.height;
    bool ownPixels = driver.ContinuousTone();
    picture.width = ownPixels ? std::min<ULONG>(size.width, request.io_SrcWidth) : size.width;
    picture.height = ownPixels ? std::min<ULONG>(size.height, request.io_SrcHeight) : size.height;
    ULONG jpegSize = 0;
    if (const UBYTE* jpeg = PassedJpeg(request, tags, preferences, driver, &jpegSize)) {
        picture.width = request.io_SrcWidth;
        picture.height = request.io_SrcHeight;
        return DumpJpeg(picture, jpeg, jpegSize, driver, send);
    }
    const UBYTE shade = preferences.PrintShade;
    picture.planes = shade == SHADE_COLOR ? 3 : 1;
    picture.bits = driver.ContinuousTone() && shade != SHADE_BW ? 8 : 1;
    const size_t planeBytes = (picture.width + 7) / 8;
    const size_t rowBytes = picture.bits == 8 ? size_t(picture.width) * picture.planes : planeBytes * picture.planes;
    const UBYTE threshold = UBYTE(preferences.PrintThreshold * 16);

    std::vector<UBYTE> row(rowBytes);
    std::vector<UWORD> sourceColumn(picture.width);
    for (ULONG x = 0; x < picture.width; ++x) {
        sourceColumn[x] = UWORD(request.io_SrcX + ULONG((unsigned long long)x * request.io_SrcWidth / picture.width));
    }
    const PixelColours colours(request);
    Ditherer ditherer(preferences.PrintDither, picture.width, picture.planes);
    SourceRows source(request, tags);

    std::string band;
    driver.BeginPicture(picture, band);
    for (ULONG y = 0; y < picture.height; ++y) {
        ULONG sourceRow = request.io_SrcY + ULONG((unsigned long long)y * request.io_SrcHeight / picture.height);
        const UBYTE* pixels = source.Row(sourceRow);
        if (!pixels) {
            driver.EndPicture(band);
            send(band);
            return PDERR_CANCEL;
        }
        std::fill(row.begin(), row.end(), 0);
        for (ULONG x = 0; x < picture.width; ++x) {
            const Rgb rgb = colours.At(pixels, sourceColumn[x]);
            if (shade == SHADE_BW) {
                if (Brightness(rgb) < threshold) SetDot(row.data(), x);
            } else if (picture.bits == 8 && shade == SHADE_COLOR) {
                std::copy(rgb.begin(), rgb.end(), row.begin() + 3 * x);
            } else if (picture.bits == 8) {
                row[x] = Brightness(rgb);
            } else if (shade == SHADE_COLOR) {
                for (int plane = 0; plane < 3; ++plane) {
                    if (ditherer.Ink(plane, x, y, rgb[plane])) SetDot(row.data() + plane * planeBytes, x);
                }
            } else if (ditherer.Ink(0, x, y, Brightness(rgb))) {
                SetDot(row.data(), x);
            }
        }
        driver.PictureRow(row.data(), band);
        if (band.size() >= kBandBytes) {
            if (BYTE error = send(band)) return error;
        }
    }
    driver.EndPicture(band);
    return send(band);
}

}  // namespace printer
