// Drawing images: BOOPSI images through IM_DRAW, plain images from their
// planes (PlanePick and PlaneOnOff choose which bits of the pen each plane
// sets), chained images, and IntuiText.
#include <cstring>

#include "intuition/intuition_state.h"

namespace intui {

namespace {

// Only the planes picked in PlanePick are stored in ImageData, one after the other. With PlanePick
// 5, PlaneOnOff 2 and Depth 2, the first plane sets bit 0, the second bit 2, and bit 1 is set
// throughout, so the pens run from 2 to 7.
void DrawPlanarImage(RastPort* rp, const Image* im, LONG left, LONG top) {
    // Rows are padded to whole words: 17 pixels take 2 words.
    LONG wordsPerRow = (im->Width + 15) / 16;
    RastPort r = *rp;
    r.DrawMode = JAM1;
    r.AreaPtrn = nullptr;
    for (LONG y = 0; y < im->Height; ++y) {
        for (LONG x = 0; x < im->Width; ++x) {
            UBYTE pen = 0;
            int plane = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (!(im->PlanePick & (1 << bit))) {
                    if (im->PlaneOnOff & (1 << bit)) pen |= static_cast<UBYTE>(1 << bit);
                    continue;
                }
                if (im->ImageData != nullptr && plane < im->Depth) {
                    // In an image 20 wide and 10 high, row 3 of the second plane starts at word
                    // (10 + 3) * 2 = 26. The leftmost pixel is the top bit of its word, so x = 17
                    // tests 0x4000 in word 1.
                    const UWORD* row = im->ImageData + (static_cast<LONG>(plane) * im->Height + y) * wordsPerRow;
                    if (row[x / 16] & (0x8000 >> (x % 16))) pen |= static_cast<UBYTE>(1 << bit);
                }
                ++plane;
            }
            r.FgPen = pen;
            gfx::WritePixel(&r, left + im->LeftEdge + x, top + im->TopEdge + y);
        }
    }
}

}  // namespace

void DrawImageState(RastPort* rp, Image* image, LONG left, LONG top, ULONG state, const DrawInfo* dri) {
    for (Image* im = image; im != nullptr;) {
        if (im->Depth == CUSTOMIMAGEDEPTH) {
            impDraw msg{
                IM_DRAW, rp, {static_cast<WORD>(left), static_cast<WORD>(top)}, state, const_cast<DrawInfo*>(dri),
                {0, 0}};
            DoMethodA(im, reinterpret_cast<Msg>(&msg));
            return;  // BOOPSI images do not chain
        }
        // Plain images ignore state and dri.
        DrawPlanarImage(rp, im, left, top);
        im = im->NextImage;
    }
}

void PrintIText(RastPort* rp, const IntuiText* text, LONG left, LONG top) {
    for (const IntuiText* t = text; t != nullptr; t = t->NextText) {
        RastPort r = *rp;
        r.FgPen = t->FrontPen;
        r.BgPen = t->BackPen;
        r.DrawMode = t->DrawMode;
        TextFont* font = t->ITextFont != nullptr ? gfx::OpenFont(t->ITextFont) : nullptr;
        if (font != nullptr) gfx::SetFont(&r, font);
        // TopEdge is the top of the text, so the baseline is added; it is read after SetFont,
        // because it depends on the font.
        gfx::Move(&r, left + t->LeftEdge, top + t->TopEdge + r.TxBaseline);
        if (t->IText != nullptr) gfx::Text(&r, t->IText, static_cast<ULONG>(std::strlen(t->IText)));
        if (font != nullptr) gfx::CloseFont(font);
    }
}

}  // namespace intui
