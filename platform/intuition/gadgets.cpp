// Gadgets of a window: their boxes (relative to the window's edges where
// the flags say so), rendering, the gadget list calls, attributes of
// BOOPSI gadgets, and the rastport a gadget draws with.
#include <cstring>

#include "intuition/intuition_state.h"

namespace intui {

namespace {

// Lays a sparse dot pattern over the box so that the imagery shows through: 0x8888 sets every
// fourth pixel, and 0x2222 does the same two pixels along on the next row. JAM1 leaves the pixels
// at the pattern's zero bits untouched. It draws with a copy of the rastport, so the caller's pen,
// mode and pattern stay as they were.
void Ghost(RastPort* rp, const DrawInfo* dri, const IBox& box) {
    static UWORD ghost[] = {0x8888, 0x2222};
    RastPort r = *rp;
    r.DrawMode = JAM1;
    r.FgPen = static_cast<UBYTE>(dri->dri_Pens[BLOCKPEN]);
    r.AreaPtrn = ghost;
    // The size is a power of two: 1 stands for the pattern's two rows.
    r.AreaPtSz = 1;
    gfx::RectFill(&r, box.Left, box.Top, box.Left + box.Width - 1, box.Top + box.Height - 1);
}

}  // namespace

bool IsCustom(const Gadget* g) {
    return (g->GadgetType & GTYP_GTYPEMASK) == GTYP_CUSTOMGADGET;
}

// Works the box out anew at each call, so it follows the window's size and must not be kept across
// a resize. With the relative flags the gadget's own numbers are offsets, often negative: in a
// window 200 wide a LeftEdge of -15 gives 184, and a Width of -20 gives 180.
IBox GadgetBox(const Window* w, const Gadget* g) {
    IBox b{g->LeftEdge, g->TopEdge, g->Width, g->Height};
    if (g->Flags & GFLG_RELRIGHT) b.Left = static_cast<WORD>(w->Width - 1 + g->LeftEdge);
    if (g->Flags & GFLG_RELBOTTOM) b.Top = static_cast<WORD>(w->Height - 1 + g->TopEdge);
    if (g->Flags & GFLG_RELWIDTH) b.Width = static_cast<WORD>(w->Width + g->Width);
    if (g->Flags & GFLG_RELHEIGHT) b.Height = static_cast<WORD>(w->Height + g->Height);
    return b;
}

void FillGadgetInfo(GadgetInfo* gi, Window* w, Requester* r) {
    std::memset(gi, 0, sizeof(*gi));
    gi->gi_Requester = r;
    gi->gi_Window = w;
    gi->gi_Screen = w->WScreen;
    gi->gi_RastPort = w->RPort;
    gi->gi_Layer = w->WLayer;
    gi->gi_Domain = {0, 0, w->Width, w->Height};
    gi->gi_Pens.DetailPen = w->DetailPen;
    gi->gi_Pens.BlockPen = w->BlockPen;
    gi->gi_DrInfo = &StateOf(w->WScreen)->drawInfo;
}

// A custom gadget's hook sits in MutualExclude; for BOOPSI gadgets that
// is their class, whose dispatcher is the hook at its start.
uintptr_t CallGadget(Gadget* g, Msg msg) {
    auto* hook = reinterpret_cast<Hook*>(g->MutualExclude);
    if (hook == nullptr || hook->h_Entry == nullptr) return 0;
    return hook->h_Entry(hook, g, msg);
}

bool InBorder(const Gadget* g) {
    return (g->Activation & (GACT_TOPBORDER | GACT_LEFTBORDER | GACT_RIGHTBORDER | GACT_BOTTOMBORDER)) != 0;
}

void RenderGadget(Window* w, Gadget* g, LONG redraw) {
    const DrawInfo* dri = &StateOf(w->WScreen)->drawInfo;
    IBox box = GadgetBox(w, g);
    RastPort rp = gfx::PortOnto(w->RPort);
    if (IsCustom(g)) {
        GadgetInfo gi;
        FillGadgetInfo(&gi, w, nullptr);
        gpRender msg{GM_RENDER, &gi, &rp, redraw};
        CallGadget(g, reinterpret_cast<Msg>(&msg));
        return;
    }
    bool selected = (g->Flags & GFLG_SELECTED) != 0;
    APTR render = g->GadgetRender;
    if (selected && (g->Flags & GFLG_GADGHIGHBITS) == GFLG_GADGHIMAGE && g->SelectRender != nullptr)
        render = g->SelectRender;
    if ((g->Flags & GFLG_GADGIMAGE) && render != nullptr) {
        DrawImageState(&rp, static_cast<Image*>(render), box.Left, box.Top, selected ? IDS_SELECTED : IDS_NORMAL, dri);
    }
    // The highlight kinds are values of one two-bit field and GFLG_GADGHCOMP is zero, so they are
    // compared under the mask and cannot be tested as single bits.
    if (selected && (g->Flags & GFLG_GADGHIGHBITS) == GFLG_GADGHCOMP) {
        RastPort complement = rp;
        complement.DrawMode = COMPLEMENT;
        gfx::RectFill(&complement, box.Left, box.Top, box.Left + box.Width - 1, box.Top + box.Height - 1);
    }
    if (g->Flags & GFLG_DISABLED) Ghost(&rp, dri, box);
}

// A count below zero takes the whole chain, otherwise at most count gadgets of it. A position past
// the end appends: 10 on a list of three returns 3. Nothing is drawn here; that is left to
// RefreshGList.
UWORD AddGList(Window* w, Gadget* gadgets, ULONG position, LONG count) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (gadgets == nullptr) return 0xFFFF;
    Gadget* last = gadgets;
    for (LONG n = 1; last->NextGadget != nullptr && (count < 0 || n < count); ++n) last = last->NextGadget;
    Gadget** link = &w->FirstGadget;
    UWORD pos = 0;
    while (*link != nullptr && pos < position) {
        link = &(*link)->NextGadget;
        ++pos;
    }
    // The tail is tied to the rest of the list before the link is overwritten, or the gadgets
    // behind the insertion point would be lost.
    last->NextGadget = *link;
    *link = gadgets;
    return pos;
}

UWORD RemoveGList(Window* w, Gadget* gadget, LONG count) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    UWORD pos = 0;
    for (Gadget** link = &w->FirstGadget; *link != nullptr; link = &(*link)->NextGadget, ++pos) {
        if (*link != gadget) continue;
        Gadget* last = gadget;
        for (LONG n = 1; last->NextGadget != nullptr && (count < 0 || n < count); ++n) last = last->NextGadget;
        *link = last->NextGadget;
        last->NextGadget = nullptr;
        // Comes after the unlinking, since it searches the window's list to see whether the
        // captured gadget is still there.
        ForgetWindow(nullptr);
        return pos;
    }
    return 0xFFFF;
}

void RefreshGList(Gadget* gadgets, Window* w, Requester*, LONG count) {
    if (w == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    LONG n = 0;
    for (Gadget* g = gadgets; g != nullptr && (count < 0 || n < count); g = g->NextGadget, ++n)
        RenderGadget(w, g, GREDRAW_REDRAW);
}

void SetGadgetDisabled(Gadget* g, Window* w, bool disabled) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (disabled)
        g->Flags |= GFLG_DISABLED;
    else
        g->Flags &= ~GFLG_DISABLED;
    // Without a window the flag alone changes, and it shows at the next rendering.
    if (w == nullptr) return;
    if (!disabled) {
        // Clear the ghost pattern first: the gadget's imagery need not cover its box.
        IBox box = GadgetBox(w, g);
        gfx::EraseRect(w->RPort, box.Left, box.Top, box.Left + box.Width - 1, box.Top + box.Height - 1);
    }
    RenderGadget(w, g, GREDRAW_REDRAW);
}

// OM_SET with the gadget's window, so that the gadget can redraw itself.
ULONG SetGadgetAttrsA(Gadget* g, Window* w, Requester* r, const TagItem* tags) {
    if (g == nullptr) return 0;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    GadgetInfo gi;
    GadgetInfo* info = nullptr;
    // The info lives on this stack frame, so it is valid only during the call. Without a window
    // the gadget gets a null info.
    if (w != nullptr) {
        FillGadgetInfo(&gi, w, r);
        info = &gi;
    }
    opSet msg{OM_SET, const_cast<TagItem*>(tags), info};
    if (IsCustom(g)) return static_cast<ULONG>(CallGadget(g, reinterpret_cast<Msg>(&msg)));
    return 0;
}

// The rastport stays valid, and the display locked, until ReleaseGIRPort.
RastPort* ObtainGIRPort(GadgetInfo* gi) {
    if (gi == nullptr || gi->gi_RastPort == nullptr) return nullptr;
    // Locked on this path only: a null result holds no lock and ReleaseGIRPort ignores null, so
    // the pair balances either way. The thread that locked the mutex must unlock it, so both calls
    // belong to the same one.
    gfx::DisplayMutex().lock();
    auto* rp = new RastPort(gfx::PortOnto(gi->gi_RastPort));
    return rp;
}

void ReleaseGIRPort(RastPort* rp) {
    if (rp == nullptr) return;
    delete rp;
    gfx::DisplayMutex().unlock();
}

}  // namespace intui
