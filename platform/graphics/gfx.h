// The inside of graphics.library, shared with layers and Intuition: the
// display lock, bitmap allocation, the clipping walk every drawing call
// uses, and the drawing and text calls themselves (the interface methods
// only forward to these).
#pragma once

#include <atomic>
#include <mutex>

#include "platform/graphics.h"
#include "platform/layers.h"

namespace gfx {

// One lock guards every bitmap that belongs to a layer, the layer stacks
// and the composition of screens; drawing calls on a layered rastport
// take it, so that the backend never composes a half-drawn frame.
std::recursive_mutex& DisplayMutex();
using DisplayLock = std::lock_guard<std::recursive_mutex>;

// Raised by every change of layered pixels (DisplayChanged); the backend
// presents when it moved since the last frame.
extern std::atomic<ULONG> displayGeneration;
// Raises displayGeneration; the first change after ArmDisplayWaker also
// runs its call (on the drawing task, maybe under the display lock).
void DisplayChanged();
// Lets a backend that goes to sleep be woken by the next change.
void ArmDisplayWaker(void (*wake)());
void DisarmDisplayWaker();

BitMap* AllocBitMap(ULONG width, ULONG height, ULONG depth, ULONG flags, const BitMap* friendBitmap);
void FreeBitMap(BitMap* bitMap);
inline ULONG BitMapWidth(const BitMap* bm) {
    return bm->Depth == BITMAP_TRUECOLOR_DEPTH ? bm->BytesPerRow / 3 : bm->BytesPerRow;
}
inline UBYTE* PixelRow(const BitMap* bm, LONG y) {
    return bm->Planes[0] + static_cast<size_t>(y) * bm->BytesPerRow;
}

// The rectangles (in the coordinates of the rastport, which are also those
// of its bitmap) that drawing on `rp` may touch; at most `max` of them.
int ClipRects(const RastPort* rp, Rectangle* out, int max);
// Intersects a with b into out; false when they do not overlap.
bool Intersect(const Rectangle& a, const Rectangle& b, Rectangle* out);

// Marks that layered pixels changed (when rp has a layer).
void Touch(const RastPort* rp);

// One pixel through the rastport's draw mode and write mask; `on` is the
// pattern bit (1 = foreground).
void PlotPixel(RastPort* rp, UBYTE* pixel, bool on);

void InitRastPort(RastPort* rp);
// A fresh rastport onto the layer, bitmap and font of `rp`, with the
// default pens and modes. Layers and Intuition draw into a program's
// window through one of these, never through a copy of the window's
// RPort: the program changes that one's pens and position at any moment
// without the display lock, and its write mask or pattern are not theirs.
RastPort PortOnto(const RastPort* rp);
void RectFill(RastPort* rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax);
void EraseRect(RastPort* rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax);
void Move(RastPort* rp, LONG x, LONG y);
void Draw(RastPort* rp, LONG x, LONG y);
LONG WritePixel(RastPort* rp, LONG x, LONG y);
LONG ReadPixel(RastPort* rp, LONG x, LONG y);
LONG BltBitMap(const BitMap* src, LONG xSrc, LONG ySrc, BitMap* dst, LONG xDest, LONG yDest, LONG xSize, LONG ySize,
               ULONG minterm, ULONG mask);
void BltBitMapRastPort(const BitMap* src, LONG xSrc, LONG ySrc, RastPort* rp, LONG xDest, LONG yDest, LONG xSize,
                       LONG ySize, ULONG minterm);

// Fonts (font.cpp).
struct FontSpec {
    const char* name;  // "name.font" or a font file's path
    UWORD size;
};
void SetSystemFonts(const FontSpec& screenFont, const FontSpec& defaultFont);
TextFont* OpenFont(const TextAttr* attr);
void CloseFont(TextFont* font);
TextFont* DefaultFont();     // the system default font; opened on first use
TextAttr* ScreenFontAttr();  // the screen font's attributes
void ShutdownFonts();        // frees every font; at platform shutdown

// Text (text.cpp).
void SetFont(RastPort* rp, TextFont* font);
ULONG SetSoftStyle(RastPort* rp, ULONG style, ULONG enable);
LONG Text(RastPort* rp, CONST_STRPTR string, ULONG count);
WORD TextLength(RastPort* rp, CONST_STRPTR string, ULONG count);
void TextExtentOf(RastPort* rp, CONST_STRPTR string, LONG count, struct TextExtent* extent);
ULONG TextFit(RastPort* rp, CONST_STRPTR string, ULONG strLen, struct TextExtent* textExtent,
              const struct TextExtent* constrainingExtent, LONG strDirection, ULONG width, ULONG height);

}  // namespace gfx
