// CYCLE_KIND: shows one of its labels; a click released over it steps to
// the next (with Shift, the previous) and reports the new entry as the
// code of IDCMP_GADGETUP.
#include "gadtools/gt_gadget.h"

namespace gadtools {

namespace {

// The cycle glyph: an arrow bent round, at the left of the box.
void DrawGlyph(RastPort* rp, const DrawInfo* dri, LONG x, LONG y, LONG h, bool selected) {
    rp->FgPen = Pen(dri, selected ? FILLTEXTPEN : TEXTPEN);
    // The glyph is nine rows high and centred: with y = 0 and h = 14, top is 3 and bottom is 11.
    LONG top = y + h / 2 - 4, bottom = y + h / 2 + 4;
    gfx::Move(rp, x + 8, top);
    gfx::Draw(rp, x + 4, top);
    gfx::Draw(rp, x + 3, top + 1);
    gfx::Draw(rp, x + 3, bottom - 1);
    gfx::Draw(rp, x + 4, bottom);
    gfx::Draw(rp, x + 10, bottom);
    gfx::Draw(rp, x + 11, bottom - 1);
    gfx::Draw(rp, x + 11, top + 3);
    gfx::Move(rp, x + 9, top + 3);
    gfx::Draw(rp, x + 13, top + 3);
    gfx::Move(rp, x + 10, top + 2);
    gfx::Draw(rp, x + 12, top + 2);
    gfx::WritePixel(rp, x + 11, top + 1);
    // The divider between glyph and text.
    rp->FgPen = Pen(dri, SHADOWPEN);
    gfx::Move(rp, x + 16, y + 2);
    gfx::Draw(rp, x + 16, y + h - 3);
    rp->FgPen = Pen(dri, SHINEPEN);
    gfx::Move(rp, x + 17, y + 2);
    gfx::Draw(rp, x + 17, y + h - 3);
}

}  // namespace

// The gadget's face at (x, y), also drawn by its images (button_kind.cpp).
void DrawCycleFace(GTGadget* g, RastPort* rp, const DrawInfo* dri, LONG x, LONG y, bool pressed) {
    LONG w = g->gadget.Width, h = g->gadget.Height;
    rp->FgPen = Pen(dri, pressed ? FILLPEN : BACKGROUNDPEN);
    gfx::RectFill(rp, x + 1, y + 1, x + w - 2, y + h - 2);
    intui::Bevel(rp, dri, x, y, w, h, pressed);
    DrawGlyph(rp, dri, x, y, h, pressed);
    // With no labels the count is 0, so the test fails and only the empty face and the glyph are
    // drawn.
    if (g->cycleActive >= 0 && g->cycleActive < g->cycleCount) {
        CONST_STRPTR text = g->cycleLabels[g->cycleActive];
        ULONG len = static_cast<ULONG>(std::char_traits<char>::length(text));
        // The glyph and its divider take the first 20 pixels, and 4 stay free at the right. A box
        // 100 wide leaves room for 76, and a text 40 wide then starts at x + 38.
        LONG room = w - 20 - 4;
        TextExtent te;
        // A long label is cut to the characters that fit. Room is held at 0 or more because a
        // negative value would turn into a huge width when cast to ULONG.
        ULONG fit = gfx::TextFit(rp, text, len, &te, nullptr, 1, static_cast<ULONG>(std::max<LONG>(room, 0)),
                                 static_cast<ULONG>(h));
        LONG tw = gfx::TextLength(rp, text, fit);
        rp->FgPen = Pen(dri, pressed ? FILLTEXTPEN : TEXTPEN);
        gfx::Move(rp, x + 20 + (room - tw) / 2, y + (h - rp->TxHeight) / 2 + rp->TxBaseline);
        gfx::Text(rp, text, fit);
    }
}

namespace {

void Render(GTGadget* g, RastPort* rp, const DrawInfo* dri) {
    const Gadget& b = g->gadget;
    DrawCycleFace(g, rp, dri, b.LeftEdge, b.TopEdge, g->pressed);
    DrawOutsideLabel(g, rp, dri);
    if (Disabled(g)) Ghost(rp, dri, b.LeftEdge, b.TopEdge, b.Width, b.Height);
}

// Keeps its state in g->pressed, not in GFLG_SELECTED as a button does, and skips the redraw when
// nothing changed.
void Show(GTGadget* g, bool pressed) {
    if (g->pressed == pressed) return;
    g->pressed = pressed;
    Redraw(g, g->window);
}

uintptr_t Input(GTGadget* g, gpInput* in, bool first) {
    InputEvent* ie = in->gpi_IEvent;
    if (first) {
        // Refusing a gadget without labels here also keeps the modulo at SELECTUP from dividing by
        // zero.
        if (ie == nullptr || g->cycleCount == 0) return GMR_NOREUSE;
        Show(g, true);
        return GMR_MEACTIVE;
    }
    if (ie == nullptr || ie->ie_Class != IECLASS_RAWMOUSE) return GMR_MEACTIVE;
    bool inside = Inside(g, in->gpi_Mouse.X, in->gpi_Mouse.Y);
    switch (ie->ie_Code) {
        case SELECTUP:
            if (!inside) return GMR_NOREUSE;
            // Both steps wrap round. With three entries, Shift at entry 0 gives (0 + 3 - 1) % 3 =
            // 2, and a plain click at entry 2 gives 0. Adding the count first keeps the value from
            // going negative.
            if (ie->ie_Qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT))
                g->cycleActive = (g->cycleActive + g->cycleCount - 1) % g->cycleCount;
            else
                g->cycleActive = (g->cycleActive + 1) % g->cycleCount;
            *in->gpi_Termination = g->cycleActive;
            // The new entry is not drawn here; GoInactive does that.
            return GMR_NOREUSE | GMR_VERIFY;
        case IECODE_NOBUTTON:
            Show(g, inside);
            return GMR_MEACTIVE;
        case MENUDOWN:
            return GMR_NOREUSE;
        default:
            return GMR_MEACTIVE;
    }
}

// Redraws even when the gadget already looks released, because Input may just have moved
// cycleActive and this is the draw that shows the new label. Going through Show could skip it.
void GoInactive(GTGadget* g) {
    g->pressed = false;
    Redraw(g, g->window);
}

bool Set(GTGadget* g, const TagItem* t) {
    switch (t->ti_Tag) {
        case GTCY_Labels:
            // Only the pointer is kept, so the array and its strings must stay valid as long as
            // the gadget may be drawn. The array ends with a null entry, and a null array counts
            // as empty.
            g->cycleLabels = reinterpret_cast<CONST_STRPTR*>(t->ti_Data);
            g->cycleCount = 0;
            while (g->cycleLabels != nullptr && g->cycleLabels[g->cycleCount] != nullptr) ++g->cycleCount;
            return true;
        case GTCY_Active:
            // Stored unchecked, because GTCY_Labels may come later in the same tag list; FinishSet
            // checks it once all tags are in.
            g->cycleActive = static_cast<LONG>(t->ti_Data);
            return true;
        default:
            return false;
    }
}

// An entry out of range falls back to the first: 5 with three labels becomes 0. This also covers a
// new, shorter label array set without GTCY_Active.
void FinishSet(GTGadget* g) {
    if (g->cycleActive >= g->cycleCount || g->cycleActive < 0) g->cycleActive = 0;
}

// Returns false for a tag it does not know, and the caller then stores and counts nothing.
bool Get(GTGadget* g, Tag tag, uintptr_t* value) {
    switch (tag) {
        case GTCY_Active:
            *value = static_cast<uintptr_t>(g->cycleActive);
            return true;
        case GTCY_Labels:
            *value = reinterpret_cast<uintptr_t>(g->cycleLabels);
            return true;
        default:
            return false;
    }
}

}  // namespace

const KindOps cycleOps = {Render, Input, GoInactive, Set, Get, FinishSet};

}  // namespace gadtools
