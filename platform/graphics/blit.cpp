// Blitting between bitmaps with a minterm. A byte of the result combines
// the source B and destination C as the blitter's minterm says, with the
// A channel all ones: 0x80 B&C, 0x40 B&~C, 0x20 ~B&C, 0x10 ~B&~C.
#include <algorithm>
#include <mutex>
#include <vector>

#include "graphics/gfx.h"

namespace gfx {

namespace {

inline UBYTE Combine(UBYTE b, UBYTE c, ULONG minterm) {
    UBYTE d = 0;
    if (minterm & 0x80) d |= b & c;
    if (minterm & 0x40) d |= b & ~c;
    if (minterm & 0x20) d |= ~b & c;
    if (minterm & 0x10) d |= ~b & ~c;
    return d;
}

// Clips the blit to both bitmaps; false when nothing remains.
bool ClipBlit(const BitMap* src, LONG& xs, LONG& ys, const Rectangle& dstArea, LONG& xd, LONG& yd, LONG& w, LONG& h) {
    auto cut = [&](LONG& s, LONG& d, LONG& size, LONG srcLimit, LONG dMin, LONG dMax) {
        if (s < 0) {
            d -= s;
            size += s;
            s = 0;
        }
        if (d < dMin) {
            s += dMin - d;
            size -= dMin - d;
            d = dMin;
        }
        size = std::min(size, srcLimit - s);
        size = std::min(size, dMax - d + 1);
    };
    cut(xs, xd, w, src->BytesPerRow, dstArea.MinX, dstArea.MaxX);
    cut(ys, yd, h, src->Rows, dstArea.MinY, dstArea.MaxY);
    return w > 0 && h > 0;
}

void BlitRows(const BitMap* src, LONG xs, LONG ys, BitMap* dst, LONG xd, LONG yd, LONG w, LONG h, ULONG minterm,
              ULONG mask) {
    std::vector<UBYTE> line(static_cast<size_t>(w));
    // Rows run bottom-up when the areas overlap downwards, so that a row is
    // read before it is overwritten.
    bool upwards = src == dst && yd > ys;
    for (LONG i = 0; i < h; ++i) {
        LONG row = upwards ? h - 1 - i : i;
        const UBYTE* s = PixelRow(src, ys + row) + xs;
        std::copy(s, s + w, line.begin());
        UBYTE* d = PixelRow(dst, yd + row) + xd;
        for (LONG x = 0; x < w; ++x) {
            UBYTE value = (minterm & 0xF0) == 0xC0 ? line[x] : Combine(line[x], d[x], minterm);
            d[x] = static_cast<UBYTE>((d[x] & ~mask) | (value & mask));
        }
    }
}

}  // namespace

LONG BltBitMap(const BitMap* src, LONG xSrc, LONG ySrc, BitMap* dst, LONG xDest, LONG yDest, LONG xSize, LONG ySize,
               ULONG minterm, ULONG mask) {
    if (src == nullptr || dst == nullptr) return 0;
    DisplayLock lock(DisplayMutex());
    Rectangle area{0, 0, static_cast<WORD>(dst->BytesPerRow - 1), static_cast<WORD>(dst->Rows - 1)};
    if (!ClipBlit(src, xSrc, ySrc, area, xDest, yDest, xSize, ySize)) return 0;
    BlitRows(src, xSrc, ySrc, dst, xDest, yDest, xSize, ySize, minterm, mask & 0xFF);
    DisplayChanged();
    return dst->Depth;
}

void BltBitMapRastPort(const BitMap* src, LONG xSrc, LONG ySrc, RastPort* rp, LONG xDest, LONG yDest, LONG xSize,
                       LONG ySize, ULONG minterm) {
    if (src == nullptr || rp->BitMap == nullptr) return;
    DisplayLock lock(DisplayMutex());
    Rectangle clips[64];
    int n = ClipRects(rp, clips, 64);
    for (int i = 0; i < n; ++i) {
        LONG xs = xSrc, ys = ySrc, xd = xDest, yd = yDest, w = xSize, h = ySize;
        if (ClipBlit(src, xs, ys, clips[i], xd, yd, w, h))
            BlitRows(src, xs, ys, rp->BitMap, xd, yd, w, h, minterm, rp->Mask);
    }
    Touch(rp);
}

}  // namespace gfx
