// Rastport drawing: pens and modes, filled rectangles with area patterns,
// lines with line patterns, single pixels.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "graphics/gfx.h"
#include "layers/layer_state.h"

namespace gfx {

namespace {

constexpr int kMaxClips = 64;

// Without a layer the returned lock is empty and holds nothing. The caller keeps it in a local, so
// the clip rectangles and the pixels written from them fall under one hold of the mutex.
std::unique_lock<std::recursive_mutex> LockFor(const RastPort* rp) {
    if (rp->Layer != nullptr) return std::unique_lock<std::recursive_mutex>(DisplayMutex());
    return {};
}

// The pattern has 2^AreaPtSz rows of 16 pixels, the leftmost in bit 15, and repeats from the
// rastport's origin. With AreaPtSz 1, the point (18, 5) takes row 5 & 1 = 1 and bit 0x8000 >> 2 =
// 0x2000.
bool PatternBit(const RastPort* rp, LONG x, LONG y) {
    if (rp->AreaPtrn == nullptr) return true;
    ULONG rows = 1UL << (rp->AreaPtSz < 0 ? 0 : rp->AreaPtSz);
    UWORD row = rp->AreaPtrn[static_cast<ULONG>(y) & (rows - 1)];
    return (row & (0x8000 >> (x & 15))) != 0;
}

bool Inside(const Rectangle* clips, int n, LONG x, LONG y) {
    for (int i = 0; i < n; ++i) {
        if (x >= clips[i].MinX && x <= clips[i].MaxX && y >= clips[i].MinY && y <= clips[i].MaxY) return true;
    }
    return false;
}

}  // namespace

// The cleared memory leaves no bitmap, layer or area pattern, so nothing can be drawn until the
// caller sets BitMap.
void InitRastPort(RastPort* rp) {
    std::memset(rp, 0, sizeof(*rp));
    rp->Mask = 0xFF;
    rp->FgPen = 0xFF;
    rp->BgPen = 0;
    rp->AOlPen = 0xFF;
    rp->DrawMode = JAM2;
    rp->LinePtrn = 0xFFFF;
    rp->linpatcnt = 15;
    rp->Flags = FRST_DOT;
    rp->PenWidth = 1;
    rp->PenHeight = 1;
    SetFont(rp, DefaultFont());
}

// Only the layer, bitmap and font carry over; pens, mode, mask and patterns return to their
// initial values.
RastPort PortOnto(const RastPort* rp) {
    RastPort port;
    InitRastPort(&port);
    port.Layer = rp->Layer;
    port.BitMap = rp->BitMap;
    SetFont(&port, rp->Font);
    return port;
}

void RectFill(RastPort* rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax) {
    // Areas wholly outside the 16-bit range are dropped here, since clamping them below would turn
    // them into a strip at the edge of the range. Partly outside ones are cut: an xMax of 100000
    // becomes 32767.
    if (xMin > xMax || yMin > yMax || xMin > 0x7FFF || yMin > 0x7FFF || xMax < -0x8000 || yMax < -0x8000) return;
    auto lock = LockFor(rp);
    Rectangle clips[kMaxClips];
    int n = ClipRects(rp, clips, kMaxClips);
    Rectangle want{static_cast<WORD>(std::max<LONG>(xMin, -0x8000)), static_cast<WORD>(std::max<LONG>(yMin, -0x8000)),
                   static_cast<WORD>(std::min<LONG>(xMax, 0x7FFF)), static_cast<WORD>(std::min<LONG>(yMax, 0x7FFF))};
    for (int i = 0; i < n; ++i) {
        Rectangle r;
        if (!Intersect(want, clips[i], &r)) continue;
        for (LONG y = r.MinY; y <= r.MaxY; ++y) {
            UBYTE* row = PixelRow(rp->BitMap, y);
            // With no pattern each bit is on, so in JAM1 or JAM2 with a full mask each pixel
            // simply becomes FgPen and the row can be set at once.
            if (rp->AreaPtrn == nullptr && (rp->DrawMode & ~INVERSVID) != COMPLEMENT && rp->Mask == 0xFF &&
                !(rp->DrawMode & INVERSVID)) {
                std::memset(row + r.MinX, rp->FgPen, static_cast<size_t>(r.MaxX - r.MinX + 1));
                continue;
            }
            for (LONG x = r.MinX; x <= r.MaxX; ++x) PlotPixel(rp, row + x, PatternBit(rp, x, y));
        }
    }
    Touch(rp);
}

// Without a layer there is nothing to restore, so the area gets pen 0.
void EraseRect(RastPort* rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax) {
    if (xMin > xMax || yMin > yMax) return;
    auto lock = LockFor(rp);
    if (rp->Layer != nullptr) {
        Rectangle clips[kMaxClips];
        int n = ClipRects(rp, clips, kMaxClips);
        Rectangle want{static_cast<WORD>(xMin), static_cast<WORD>(yMin), static_cast<WORD>(xMax),
                       static_cast<WORD>(yMax)};
        for (int i = 0; i < n; ++i) {
            Rectangle r;
            if (Intersect(want, clips[i], &r)) layers::BackFill(rp->Layer, r);
        }
        Touch(rp);
        return;
    }
    // The caller's pens and mode stay as they are. The full mask makes the erase clear all bits,
    // even if the caller's rastport protects some.
    RastPort eraser = *rp;
    eraser.FgPen = 0;
    eraser.DrawMode = JAM1;
    eraser.AreaPtrn = nullptr;
    eraser.Mask = 0xFF;
    RectFill(&eraser, xMin, yMin, xMax, yMax);
}

// Starting a new line also restarts the line pattern at bit 15 and lets Draw set the first dot.
void Move(RastPort* rp, LONG x, LONG y) {
    rp->cp_x = static_cast<WORD>(x);
    rp->cp_y = static_cast<WORD>(y);
    rp->Flags |= FRST_DOT;
    rp->linpatcnt = 15;
}

// A Bresenham line from the pen position. The first dot is drawn only with
// FRST_DOT, which the line clears, so that a polyline draws each corner once.
void Draw(RastPort* rp, LONG x, LONG y) {
    auto lock = LockFor(rp);
    Rectangle clips[kMaxClips];
    int n = ClipRects(rp, clips, kMaxClips);
    LONG x0 = rp->cp_x, y0 = rp->cp_y;
    LONG dx = std::abs(x - x0), dy = -std::abs(y - y0);
    LONG sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    // err holds the combined error of both axes, with dy kept negative. From (0,0) to (3,1), dx is
    // 3, dy is -1 and err starts at 2; the dots are (0,0), (1,0), (2,1) and (3,1).
    LONG err = dx + dy;
    bool first = true;
    for (;;) {
        if (!first || (rp->Flags & FRST_DOT)) {
            bool on = (rp->LinePtrn >> (rp->linpatcnt & 15)) & 1;
            // The pattern advances for clipped dots too, so the visible part of a line looks the
            // same however much of it is cut off.
            rp->linpatcnt = static_cast<BYTE>(rp->linpatcnt == 0 ? 15 : rp->linpatcnt - 1);
            if (Inside(clips, n, x0, y0)) PlotPixel(rp, PixelRow(rp->BitMap, y0) + x0, on);
        }
        first = false;
        if (x0 == x && y0 == y) break;
        // Both tests use the e2 taken before either step, so one pass can move in x and y
        // together.
        LONG e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    rp->Flags &= ~FRST_DOT;
    rp->cp_x = static_cast<WORD>(x);
    rp->cp_y = static_cast<WORD>(y);
    Touch(rp);
}

LONG WritePixel(RastPort* rp, LONG x, LONG y) {
    auto lock = LockFor(rp);
    Rectangle clips[kMaxClips];
    int n = ClipRects(rp, clips, kMaxClips);
    // Returns -1 outside the drawable area, which also covers a rastport without a bitmap, as it
    // has no clip rectangles.
    if (!Inside(clips, n, x, y)) return -1;
    PlotPixel(rp, PixelRow(rp->BitMap, y) + x, true);
    Touch(rp);
    return 0;
}

LONG ReadPixel(RastPort* rp, LONG x, LONG y) {
    auto lock = LockFor(rp);
    // Reading is bounded by the bitmap and the layer's size, not by ClipRects, so pixels outside
    // the damage can be read during a refresh.
    if (rp->BitMap == nullptr || x < 0 || y < 0 || x >= rp->BitMap->BytesPerRow || y >= rp->BitMap->Rows) return -1;
    if (rp->Layer != nullptr && (x >= layers::LayerWidth(rp->Layer) || y >= layers::LayerHeight(rp->Layer))) return -1;
    return PixelRow(rp->BitMap, y)[x];
}

}  // namespace gfx
