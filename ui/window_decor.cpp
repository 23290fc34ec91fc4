// The window's own drawing around its gadgets: the column titles over the
// job list, aligned with the rows' columns, the engraved separator above
// the gauge, and the keyboard focus frame.
#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "ui/main_window.h"

namespace {

void TextAt(RastPort* rp, CONST_STRPTR text, LONG x, LONG baseline) {
    IGraphics->Move(rp, x, baseline);
    IGraphics->Text(rp, text, static_cast<ULONG>(std::strlen(text)));
}

}  // namespace

// Needs an open window, as mainWindow is used unchecked.
void DrawWindowDecor() {
    RastPort* rp = mainWindow->RPort;
    const UWORD* pens = drawInfo->dri_Pens;
    IGraphics->SetAPen(rp, pens[TEXTPEN]);
    IGraphics->SetDrMd(rp, JAM1);
    LONG baseline = listTop - fontHeight + rp->TxBaseline - 4;
    LONG x = listLeft + 6;
    CONST_STRPTR copies = GetString(MSG_COPIES);
    CONST_STRPTR size = GetString(MSG_SIZE);
    CONST_STRPTR date = GetString(MSG_CREATION_DATE);
    TextAt(rp, GetString(MSG_NAME), x, baseline);
    // Numeric columns have their titles right-aligned, one charWidth between columns. With x 10,
    // nameWidth 200, charWidth 8, copiesWidth 40 and a title 30 wide, it starts at 228 and ends
    // where the column does, at 258.
    TextAt(rp, copies, x + nameWidth + charWidth + copiesWidth - TextWidth(copies), baseline);
    TextAt(rp, size, x + nameWidth + copiesWidth + sizeWidth + 2 * charWidth - TextWidth(size), baseline);
    LONG dateField = x + nameWidth + copiesWidth + sizeWidth + 3 * charWidth;
    TextAt(rp, date, dateField + (dateWidth - TextWidth(date)) / 2, baseline);

    LONG y = removeButton->TopEdge + removeButton->Height + vSpace;
    // A dark line directly above a light one makes the separator look cut into the window.
    IGraphics->SetAPen(rp, pens[SHADOWPEN]);
    IGraphics->Move(rp, listLeft, y);
    IGraphics->Draw(rp, listLeft + listWidth - 1, y);
    IGraphics->SetAPen(rp, pens[SHINEPEN]);
    IGraphics->Move(rp, listLeft, y + 1);
    IGraphics->Draw(rp, listLeft + listWidth - 1, y + 1);
    DrawFocusFrame(TRUE);
}

namespace {

// A one-pixel rectangle `out` pixels outside the gadget.
void FrameAround(RastPort* rp, const Gadget* gadget, LONG out) {
    LONG left = gadget->LeftEdge - out, top = gadget->TopEdge - out;
    LONG right = gadget->LeftEdge + gadget->Width - 1 + out, bottom = gadget->TopEdge + gadget->Height - 1 + out;
    IGraphics->Move(rp, left, top);
    IGraphics->Draw(rp, right, top);
    IGraphics->Draw(rp, right, bottom);
    IGraphics->Draw(rp, left, bottom);
    IGraphics->Draw(rp, left, top);
}

}  // namespace

// The SHINEPEN line alone vanishes beside the gadgets' own light bevels, so
// a second line in FILLPEN lies around it; both fit in the spacing of two
// pixels or more that the layout leaves between gadgets.
void DrawFocusFrame(BOOL shown) {
    Gadget* gadget = windowGadgets[focusIndex];
    if (!mainWindow || !gadget) return;
    RastPort* rp = mainWindow->RPort;
    IGraphics->SetAPen(rp, drawInfo->dri_Pens[shown ? SHINEPEN : BACKGROUNDPEN]);
    FrameAround(rp, gadget, 1);
    IGraphics->SetAPen(rp, drawInfo->dri_Pens[shown ? FILLPEN : BACKGROUNDPEN]);
    FrameAround(rp, gadget, 2);
}
