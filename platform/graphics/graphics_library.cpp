// graphics.library as a built-in library: its base, its "main" interface
// and the methods, which forward to the drawing code.
#include "graphics/graphics_library.h"

#include "exec/kernel.h"
#include "graphics/gfx.h"

namespace gfx {

namespace {

using G = GraphicsIFace;

// None of the methods reads the interface pointer that callers pass as the first argument, so it
// stays unnamed throughout.
BitMap* MAllocBitMap(G*, ULONG w, ULONG h, ULONG d, ULONG f, BitMap* fr) {
    return AllocBitMap(w, h, d, f, fr);
}
void MFreeBitMap(G*, BitMap* bm) {
    FreeBitMap(bm);
}
// Answers 0 both for a null bitmap and for an attribute other than height, depth and width, so the
// result alone does not tell the two apart.
ULONG MGetBitMapAttr(G*, const BitMap* bm, ULONG attr) {
    if (bm == nullptr) return 0;
    switch (attr) {
        case BMA_HEIGHT:
            return bm->Rows;
        case BMA_DEPTH:
            return bm->Depth;
        case BMA_WIDTH:
            return BitMapWidth(bm);
        default:
            return 0;
    }
}
LONG MBltBitMap(G*, const BitMap* s, LONG xs, LONG ys, BitMap* d, LONG xd, LONG yd, LONG w, LONG h, ULONG m, ULONG mask,
                PLANEPTR) {
    return BltBitMap(s, xs, ys, d, xd, yd, w, h, m, mask);
}
void MBltBitMapRastPort(G*, const BitMap* s, LONG xs, LONG ys, RastPort* rp, LONG xd, LONG yd, LONG w, LONG h,
                        ULONG m) {
    BltBitMapRastPort(s, xs, ys, rp, xd, yd, w, h, m);
}
void MInitRastPort(G*, RastPort* rp) {
    InitRastPort(rp);
}
// The pen is cut to its low byte: 256 selects pen 0 and 257 pen 1. The background pen and the draw
// mode below are cut the same way.
void MSetAPen(G*, RastPort* rp, ULONG pen) {
    rp->FgPen = static_cast<UBYTE>(pen);
}
void MSetBPen(G*, RastPort* rp, ULONG pen) {
    rp->BgPen = static_cast<UBYTE>(pen);
}
void MSetDrMd(G*, RastPort* rp, ULONG mode) {
    rp->DrawMode = static_cast<UBYTE>(mode);
}
ULONG MGetAPen(G*, RastPort* rp) {
    return rp->FgPen;
}
ULONG MGetBPen(G*, RastPort* rp) {
    return rp->BgPen;
}
ULONG MGetDrMd(G*, RastPort* rp) {
    return rp->DrawMode;
}
void MMove(G*, RastPort* rp, LONG x, LONG y) {
    Move(rp, x, y);
}
void MDraw(G*, RastPort* rp, LONG x, LONG y) {
    Draw(rp, x, y);
}
void MRectFill(G*, RastPort* rp, LONG a, LONG b, LONG c, LONG d) {
    RectFill(rp, a, b, c, d);
}
void MEraseRect(G*, RastPort* rp, LONG a, LONG b, LONG c, LONG d) {
    EraseRect(rp, a, b, c, d);
}
LONG MWritePixel(G*, RastPort* rp, LONG x, LONG y) {
    return WritePixel(rp, x, y);
}
LONG MReadPixel(G*, RastPort* rp, LONG x, LONG y) {
    return ReadPixel(rp, x, y);
}
void MSetRast(G*, RastPort* rp, ULONG pen) {
    if (rp->BitMap == nullptr) return;
    // Works on a copy, so the caller's pen, mode, pattern and mask stay as they were. The copy is
    // shallow and still points to the same BitMap, so the fill lands there.
    RastPort fill = *rp;
    fill.FgPen = static_cast<UBYTE>(pen);
    fill.DrawMode = JAM1;
    fill.AreaPtrn = nullptr;
    fill.Mask = 0xFF;
    // The far corner, 32767, is not taken from the bitmap's size; cutting the rectangle to the
    // bitmap is left to RectFill.
    RectFill(&fill, 0, 0, 0x7FFF, 0x7FFF);
}
TextFont* MOpenFont(G*, const TextAttr* a) {
    return OpenFont(a);
}
void MCloseFont(G*, TextFont* f) {
    CloseFont(f);
}
LONG MSetFont(G*, RastPort* rp, TextFont* f) {
    if (f == nullptr) return 0;
    SetFont(rp, f);
    return 1;
}
// Software can add the styles the font does not already have: for a font whose tf_Style is
// FSF_BOLD the answer is underlined and italic. Without a font it is all three.
ULONG MAskSoftStyle(G*, RastPort* rp) {
    return (FSF_BOLD | FSF_UNDERLINED | FSF_ITALIC) & ~(rp->Font != nullptr ? rp->Font->tf_Style : 0);
}
ULONG MSetSoftStyle(G*, RastPort* rp, ULONG style, ULONG enable) {
    return SetSoftStyle(rp, style, enable);
}
LONG MText(G*, RastPort* rp, CONST_STRPTR s, ULONG n) {
    return Text(rp, s, n);
}
WORD MTextLength(G*, RastPort* rp, CONST_STRPTR s, ULONG n) {
    return TextLength(rp, s, n);
}
void MTextExtent(G*, RastPort* rp, CONST_STRPTR s, LONG n, struct TextExtent* te) {
    TextExtentOf(rp, s, n, te);
}
ULONG MTextFit(G*, RastPort* rp, CONST_STRPTR s, ULONG len, const struct TextExtent* te, const struct TextExtent* ce,
               LONG dir, ULONG w, ULONG h) {
    return TextFit(rp, s, len, const_cast<struct TextExtent*>(te), ce, dir, w, h);
}
TextFont* MDefaultFont(G*) {
    return DefaultFont();
}

// Callers reach a method by its slot, so the order here must match that of GraphicsIFace: an entry
// added or moved in the middle would send later calls to the wrong function. The two null entries
// keep their slots for the same reason, and VectorsEnd marks where the table stops.
const APTR vectors[] = {
    kernel::Vector(kernel::InterfaceObtain),
    kernel::Vector(kernel::InterfaceRelease),
    nullptr,
    nullptr,
    kernel::Vector(MAllocBitMap),
    kernel::Vector(MFreeBitMap),
    kernel::Vector(MGetBitMapAttr),
    kernel::Vector(MBltBitMap),
    kernel::Vector(MBltBitMapRastPort),
    kernel::Vector(MInitRastPort),
    kernel::Vector(MSetAPen),
    kernel::Vector(MSetBPen),
    kernel::Vector(MSetDrMd),
    kernel::Vector(MGetAPen),
    kernel::Vector(MGetBPen),
    kernel::Vector(MGetDrMd),
    kernel::Vector(MMove),
    kernel::Vector(MDraw),
    kernel::Vector(MRectFill),
    kernel::Vector(MEraseRect),
    kernel::Vector(MWritePixel),
    kernel::Vector(MReadPixel),
    kernel::Vector(MSetRast),
    kernel::Vector(MOpenFont),
    kernel::Vector(MCloseFont),
    kernel::Vector(MSetFont),
    kernel::Vector(MAskSoftStyle),
    kernel::Vector(MSetSoftStyle),
    kernel::Vector(MText),
    kernel::Vector(MTextLength),
    kernel::Vector(MTextExtent),
    kernel::Vector(MTextFit),
    kernel::Vector(MDefaultFont),
    kernel::VectorsEnd(),
};

}  // namespace

Library* CreateGraphicsLibrary() {
    Library* lib = kernel::MakeLibrary("graphics.library", 54, 1, sizeof(GfxBase), {{"main", vectors}});
    // The cast holds because MakeLibrary was given the size of GfxBase, not of a plain Library.
    // The font is set before the base is handed out.
    if (lib != nullptr) reinterpret_cast<GfxBase*>(lib)->DefaultFont = DefaultFont();
    return lib;
}

void DestroyGraphicsLibrary(Library* lib) {
    IExec->DeleteLibrary(lib);
}

}  // namespace gfx
