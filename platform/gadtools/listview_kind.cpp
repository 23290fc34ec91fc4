// LISTVIEW_KIND: a scrolling list of the nodes of an exec list, with a
// scroller (knob and two arrows) at its right. A click on a row selects
// it and reports its number as the code of IDCMP_GADGETUP; the scroller,
// its arrows and the mouse wheel move the rows shown. Each visible row is
// drawn by the program's render hook (GTLV_CallBack) or, without one, as
// the node's name; rows outside the view are never drawn.
//
// The first shown node is kept, so that scrolling by a few rows walks
// only those rows and not the list from its head: the cost of a scroll
// does not grow with the list. The program detaches the labels (~0)
// while it changes the list, as GadTools asks, and attaches them again.
#include <algorithm>
#include <cstring>

#include "gadtools/gt_gadget.h"

namespace gadtools {

namespace {

// Draws a list view, follows the mouse in it and applies its attributes. Drawing and input both
// derive their coordinates from GeometryOf, so what is drawn and what can be hit agree. Attribute
// calls run Set for each tag and then FinishSet, which counts the list and settles the position;
// clicks in the scroller, drags and the wheel go through Scroll, which redraws only when the
// position moved. Both ways end in SetTop, which keeps top and topNode in step: topNode is the
// node top steps from the head, or null while the labels are detached.
constexpr LONG kInset = 2;

struct Geometry {
    LONG x, y, w, h;  // the whole gadget
    LONG listRight;   // last column of the rows' area (inclusive)
    LONG rowHeight, visible;
    LONG scrollX;  // left edge of the scroller column
    LONG propTop, propHeight, arrowHeight;
    LONG knobTop, knobHeight;
};

// Works out the layout from the gadget's box and counts. With a box of 200 by 100 at 0,0, a
// scroller 16 wide and rows 8 high, the rows end at column 183, 12 are visible, each arrow is 12
// high and the knob's trough 76. For 48 entries the knob is 72 * 12 / 48 = 18 high, and at top 18
// it starts at 2 + 54 * 18 / 36 = 29.
Geometry GeometryOf(const GTGadget* g) {
    Geometry m{};
    const Gadget& b = g->gadget;
    m.x = b.LeftEdge;
    m.y = b.TopEdge;
    m.w = b.Width;
    m.h = b.Height;
    LONG sw = std::max<LONG>(g->scrollWidth, 8);
    m.scrollX = m.x + m.w - sw;
    m.listRight = m.scrollX - 1;
    m.rowHeight = std::max<LONG>(g->itemHeight > 0 ? g->itemHeight : g->font->tf_YSize, 1);
    m.visible = std::max<LONG>((m.h - 2 * kInset) / m.rowHeight, 0);
    m.arrowHeight = std::min<LONG>(std::max<LONG>(sw * 3 / 4, 8), m.h / 3);
    m.propTop = m.y;
    m.propHeight = m.h - 2 * m.arrowHeight;
    LONG inner = m.propHeight - 4;
    // When everything fits, the knob fills the trough. This branch also keeps the divisions below
    // from seeing a zero count or a zero range.
    if (g->count <= m.visible || g->count == 0) {
        m.knobTop = m.propTop + 2;
        m.knobHeight = inner;
    } else {
        m.knobHeight = std::max<LONG>(inner * m.visible / g->count, 6);
        LONG range = g->count - m.visible;
        m.knobTop = m.propTop + 2 + static_cast<LONG>(static_cast<QUAD>(inner - m.knobHeight) * g->top / range);
    }
    return m;
}

LONG MaxTop(const GTGadget* g) {
    return std::max<LONG>(g->count - GeometryOf(g).visible, 0);
}

// Moves the first shown row, walking from the node shown so far.
void SetTop(GTGadget* g, LONG top) {
    // Clamping against the current count and height means callers may pass any row, including
    // negative ones from scrolling up at the start.
    top = std::clamp<LONG>(top, 0, MaxTop(g));
    if (g->labels == nullptr) {
        g->top = top;
        g->topNode = nullptr;
        return;
    }
    if (g->topNode == nullptr) {
        g->topNode = g->labels->lh_Head;
        g->top = 0;
    }
    // The node without a successor is the list's end marker, not an entry, so the walk must not go
    // past it.
    while (g->top < top && g->topNode->ln_Succ != nullptr) {
        g->topNode = g->topNode->ln_Succ;
        ++g->top;
    }
    // No check for the head is needed: top is at least 0 after the clamp, and topNode lies exactly
    // g->top steps from the head.
    while (g->top > top) {
        g->topNode = g->topNode->ln_Pred;
        --g->top;
    }
}

void DrawArrow(RastPort* rp, const DrawInfo* dri, LONG x, LONG y, LONG w, LONG h, bool up, bool pressed) {
    rp->FgPen = Pen(dri, pressed ? FILLPEN : BACKGROUNDPEN);
    gfx::RectFill(rp, x + 1, y + 1, x + w - 2, y + h - 2);
    intui::Bevel(rp, dri, x, y, w, h, pressed);
    rp->FgPen = Pen(dri, SHADOWPEN);
    // The arrow is a stack of lines that widen by one pixel on each side. In a 16 by 12 box half
    // is 3, so four lines of 1, 3, 5 and 7 pixels are drawn, starting from the tip.
    LONG cx = x + w / 2, half = std::max<LONG>(std::min<LONG>(w, h) / 4, 1);
    LONG cy = y + h / 2;
    for (LONG i = 0; i <= half; ++i) {
        LONG row = up ? cy - half / 2 + i : cy + half / 2 - i;
        gfx::Move(rp, cx - i, row);
        gfx::Draw(rp, cx + i, row);
    }
}

void RenderRows(GTGadget* g, RastPort* rp, const DrawInfo* dri, const Geometry& m) {
    Node* node = g->labels != nullptr ? g->topNode : nullptr;
    LONG left = m.x + kInset, right = m.listRight - kInset;
    for (LONG i = 0; i < m.visible; ++i) {
        LONG top = m.y + kInset + i * m.rowHeight;
        Rectangle bounds{static_cast<WORD>(left), static_cast<WORD>(top), static_cast<WORD>(right),
                         static_cast<WORD>(top + m.rowHeight - 1)};
        // Past the last entry node stays on the end marker, since continue skips the advance, so
        // each remaining row is cleared too. A detached list clears them all.
        if (node == nullptr || node->ln_Succ == nullptr) {
            rp->FgPen = Pen(dri, BACKGROUNDPEN);
            gfx::RectFill(rp, bounds.MinX, bounds.MinY, bounds.MaxX, bounds.MaxY);
            continue;
        }
        bool selected = g->showSelected && g->top + i == g->selected;
        ULONG state = selected ? LVR_SELECTED : LVR_NORMAL;
        if (Disabled(g)) state = selected ? LVR_SELECTEDDISABLED : LVR_NORMALDISABLED;
        ULONG result = LVCB_UNKNOWN;
        if (g->callBack != nullptr) {
            // The hook gets a copy of the RastPort, so pens or a position it sets there do not
            // carry over into the next row.
            RastPort row = *rp;
            LVDrawMsg msg{LV_DRAW, &row, const_cast<DrawInfo*>(dri), bounds, state};
            result = static_cast<ULONG>(CallHookFunction(g->callBack, node, &msg));
        }
        // Without a hook result is still LVCB_UNKNOWN, so this default drawing also serves rows
        // whose hook did not answer LVCB_OK.
        if (result != LVCB_OK) {
            rp->FgPen = Pen(dri, selected ? FILLPEN : BACKGROUNDPEN);
            gfx::RectFill(rp, bounds.MinX, bounds.MinY, bounds.MaxX, bounds.MaxY);
            if (node->ln_Name != nullptr) {
                ULONG len = static_cast<ULONG>(std::strlen(node->ln_Name));
                // The text starts 2 pixels inside left, and the width passed here leaves 2 pixels
                // free at the right as well.
                TextExtent te;
                ULONG fit = gfx::TextFit(rp, node->ln_Name, len, &te, nullptr, 1,
                                         static_cast<ULONG>(std::max<LONG>(right - left - 3, 0)),
                                         static_cast<ULONG>(m.rowHeight));
                rp->FgPen = Pen(dri, selected ? FILLTEXTPEN : TEXTPEN);
                gfx::Move(rp, left + 2, top + rp->TxBaseline);
                gfx::Text(rp, node->ln_Name, fit);
            }
        }
        node = node->ln_Succ;
    }
    // The strip below the last whole row.
    LONG below = m.y + kInset + m.visible * m.rowHeight;
    if (below <= m.y + m.h - kInset - 1) {
        rp->FgPen = Pen(dri, BACKGROUNDPEN);
        gfx::RectFill(rp, left, below, right, m.y + m.h - kInset - 1);
    }
}

void RenderScroller(GTGadget* g, RastPort* rp, const DrawInfo* dri, const Geometry& m) {
    LONG sw = m.x + m.w - m.scrollX;
    rp->FgPen = Pen(dri, BACKGROUNDPEN);
    gfx::RectFill(rp, m.scrollX + 1, m.propTop + 1, m.scrollX + sw - 2, m.propTop + m.propHeight - 2);
    intui::Bevel(rp, dri, m.scrollX, m.propTop, sw, m.propHeight, false);
    if (m.knobHeight > 0) {
        rp->FgPen = Pen(dri, g->dragOffset >= 0 ? FILLPEN : BACKGROUNDPEN);
        gfx::RectFill(rp, m.scrollX + 3, m.knobTop + 1, m.scrollX + sw - 4, m.knobTop + m.knobHeight - 2);
        intui::Bevel(rp, dri, m.scrollX + 2, m.knobTop, sw - 4, m.knobHeight, false);
    }
    LONG arrows = m.propTop + m.propHeight;
    DrawArrow(rp, dri, m.scrollX, arrows, sw, m.arrowHeight, true, g->arrowHeld < 0);
    DrawArrow(rp, dri, m.scrollX, arrows + m.arrowHeight, sw, m.arrowHeight, false, g->arrowHeld > 0);
}

void Render(GTGadget* g, RastPort* rp, const DrawInfo* dri) {
    Geometry m = GeometryOf(g);
    intui::Bevel(rp, dri, m.x, m.y, m.listRight - m.x + 1, m.h, true);
    // Clears the one-pixel ring between the frame and the rows, which start kInset inside and so
    // do not cover it.
    if (m.listRight - m.x > 2) {
        rp->FgPen = Pen(dri, BACKGROUNDPEN);
        gfx::Move(rp, m.x + 1, m.y + 1);
        gfx::Draw(rp, m.listRight - 1, m.y + 1);
        gfx::Move(rp, m.x + 1, m.y + m.h - 2);
        gfx::Draw(rp, m.listRight - 1, m.y + m.h - 2);
        gfx::Move(rp, m.x + 1, m.y + 1);
        gfx::Draw(rp, m.x + 1, m.y + m.h - 2);
        gfx::Move(rp, m.listRight - 1, m.y + 1);
        gfx::Draw(rp, m.listRight - 1, m.y + m.h - 2);
    }
    RenderRows(g, rp, dri, m);
    RenderScroller(g, rp, dri, m);
    DrawOutsideLabel(g, rp, dri);
    if (Disabled(g)) Ghost(rp, dri, m.x, m.y, m.w, m.h);
}

// Compares top after SetTop has clamped it, so scrolling on at either end causes no redraw.
void Scroll(GTGadget* g, LONG rows) {
    LONG before = g->top;
    SetTop(g, g->top + rows);
    if (g->top != before) Redraw(g, g->window);
}

// Mouse coordinates are relative to the gadget, while Geometry is in window coordinates, hence the
// added m.x and m.y. A press in the rows ends at once with a result; the arrows and the knob keep
// the gadget active until a button event.
uintptr_t Input(GTGadget* g, gpInput* in, bool first) {
    InputEvent* ie = in->gpi_IEvent;
    if (ie == nullptr || ie->ie_Class != IECLASS_RAWMOUSE) return first ? GMR_NOREUSE : GMR_MEACTIVE;
    Geometry m = GeometryOf(g);
    LONG mx = in->gpi_Mouse.X, my = in->gpi_Mouse.Y;
    if (first) {
        if (m.x + mx <= m.listRight) {
            LONG row = (my - kInset) / m.rowHeight;
            // The test against kInset is needed because division rounds towards zero: my = 1 would
            // otherwise give row 0. The test against visible rejects the strip below the last
            // whole row.
            if (g->readOnly || my < kInset || row >= m.visible) return GMR_NOREUSE;
            LONG entry = g->top + row;
            if (entry >= g->count) return GMR_NOREUSE;
            g->selected = entry;
            Redraw(g, g->window);
            *in->gpi_Termination = entry;
            // GMR_VERIFY is what makes Intuition report the click, with the entry stored in
            // gpi_Termination as its code. The scroller's results leave it out, so scrolling is
            // not taken for a selection.
            return GMR_NOREUSE | GMR_VERIFY;
        }
        LONG y = m.y + my;
        if (y >= m.propTop + m.propHeight) {
            g->arrowHeld = y >= m.propTop + m.propHeight + m.arrowHeight ? 1 : -1;
            // Redrawn before scrolling, because Scroll draws nothing when the list is already at
            // its end and the pressed arrow would not show.
            Redraw(g, g->window);
            Scroll(g, g->arrowHeld);
            return GMR_MEACTIVE;
        }
        if (y < m.knobTop) {
            // A click beside the knob moves a page less one row, 11 of 12, so that one row stays
            // in sight; the minimum of 1 keeps tiny views moving.
            Scroll(g, -std::max<LONG>(m.visible - 1, 1));
            return GMR_NOREUSE;
        }
        if (y >= m.knobTop + m.knobHeight) {
            Scroll(g, std::max<LONG>(m.visible - 1, 1));
            return GMR_NOREUSE;
        }
        // Remembers where in the knob it was gripped, so the knob does not jump to the pointer on
        // the first move.
        g->dragOffset = y - m.knobTop;
        Redraw(g, g->window);
        return GMR_MEACTIVE;
    }
    switch (ie->ie_Code) {
        case IECODE_NOBUTTON:
            if (g->dragOffset >= 0) {
                LONG room = m.propHeight - 4 - m.knobHeight;
                LONG range = MaxTop(g);
                // Both are 0 when all entries fit, and the division below needs room above 0.
                if (room > 0 && range > 0) {
                    LONG knob = m.y + my - g->dragOffset - (m.propTop + 2);
                    // The inverse of the knob position in GeometryOf, rounded to the nearest row.
                    // With room 54 and range 36, a knob 27 pixels down gives (972 + 27) / 54 = 18.
                    // A pointer beyond the trough is caught by the clamp.
                    LONG top = static_cast<LONG>((static_cast<QUAD>(knob) * range + room / 2) / room);
                    Scroll(g, std::clamp<LONG>(top, 0, range) - g->top);
                }
            }
            return GMR_MEACTIVE;
        case SELECTUP:
        case MENUDOWN:
            return GMR_NOREUSE;
        default:
            return GMR_MEACTIVE;
    }
}

// The state is cleared before the redraw, so the knob and arrows are drawn released.
void GoInactive(GTGadget* g) {
    bool changed = g->dragOffset >= 0 || g->arrowHeld != 0;
    g->dragOffset = -1;
    g->arrowHeld = 0;
    if (changed) Redraw(g, g->window);
}

// Only stores what was asked. Anything that depends on the list or the height waits for FinishSet,
// so the order of the tags in one call does not matter.
bool Set(GTGadget* g, const TagItem* t) {
    switch (t->ti_Tag) {
        case GTLV_Labels:
            g->labels = t->ti_Data == ~static_cast<uintptr_t>(0) ? nullptr : reinterpret_cast<List*>(t->ti_Data);
            g->relist = true;
            return true;
        case GTLV_Top:
            g->wantTop = static_cast<LONG>(t->ti_Data);
            return true;
        case GTLV_Selected:
            g->selected = static_cast<ULONG>(t->ti_Data) == ~0U ? -1 : static_cast<LONG>(t->ti_Data);
            return true;
        case GTLV_MakeVisible:
            g->wantVisible = static_cast<LONG>(t->ti_Data);
            return true;
        // Note: a gadget given here would become the list's edit field on the
        // platform; the stand-in only highlights the selected row.
        case GTLV_ShowSelected:
            // The tag's presence is enough: its data is not read, so NULL turns the highlight on
            // too.
            g->showSelected = true;
            return true;
        case GTLV_CallBack:
            g->callBack = reinterpret_cast<Hook*>(t->ti_Data);
            return true;
        case GTLV_ScrollWidth:
            g->scrollWidth = static_cast<WORD>(t->ti_Data);
            return true;
        case GTLV_ItemHeight:
            g->itemHeight = static_cast<LONG>(t->ti_Data);
            return true;
        case GTLV_ReadOnly:
            g->readOnly = t->ti_Data != 0;
            return true;
        default:
            return false;
    }
}

void FinishSet(GTGadget* g) {
    // Read before the reset below, so a list replaced in one call keeps its position as far as its
    // length allows. Detaching sets the count to 0, and SetTop then brings top to 0.
    LONG top = g->wantTop >= 0 ? g->wantTop : g->top;
    if (g->relist) {
        g->count = 0;
        if (g->labels != nullptr) {
            for (Node* n = g->labels->lh_Head; n->ln_Succ != nullptr; n = n->ln_Succ) ++g->count;
        }
        // The old node may belong to another list or be gone, so SetTop has to start again from
        // the new head.
        g->topNode = nullptr;
        g->top = 0;
    }
    if (g->wantVisible >= 0) {
        // Moves the view no further than needed. With top 10 and 12 visible rows, entry 25 gives
        // top 14, showing 14 to 25, and entry 5 gives top 5.
        LONG visible = std::max<LONG>(GeometryOf(g).visible, 1);
        if (g->wantVisible < top)
            top = g->wantVisible;
        else if (g->wantVisible >= top + visible)
            top = g->wantVisible - visible + 1;
    }
    SetTop(g, top);
    // Requests last for one call; left set, they would pull the view back at the next attribute
    // change.
    g->wantTop = g->wantVisible = -1;
    g->relist = false;
}

bool Get(GTGadget* g, Tag tag, uintptr_t* value) {
    switch (tag) {
        case GTLV_Labels:
            *value = reinterpret_cast<uintptr_t>(g->labels);
            return true;
        case GTLV_Top:
            *value = static_cast<uintptr_t>(g->top);
            return true;
        // No selection is returned as 32 bits of ones, which Set turns back into -1.
        case GTLV_Selected:
            *value = g->selected < 0 ? 0xFFFFFFFFu : static_cast<uintptr_t>(g->selected);
            return true;
        default:
            return false;
    }
}

}  // namespace

// Filled by position, so the order must follow the fields of KindOps.
const KindOps listViewOps = {Render, Input, GoInactive, Set, Get, FinishSet};

void InitListView(GTGadget* g) {
    g->scrollWidth = 16;
    // Row 0 is a valid request, so "not asked" has to be -1.
    g->wantTop = g->wantVisible = -1;
}

// Takes window coordinates and returns the first enabled list view whose box holds the point, its
// scroller included. The right and bottom edges are exclusive.
GTGadget* ListViewAt(Window* w, LONG x, LONG y) {
    for (Gadget* gad = w->FirstGadget; gad != nullptr; gad = gad->NextGadget) {
        GTGadget* g = FromGadget(gad);
        if (g == nullptr || g->kind != LISTVIEW_KIND || Disabled(g)) continue;
        if (x >= gad->LeftEdge && x < gad->LeftEdge + gad->Width && y >= gad->TopEdge && y < gad->TopEdge + gad->Height)
            return g;
    }
    return nullptr;
}

void ScrollListView(GTGadget* g, LONG rows, Window* w) {
    // GT_GetIMsg already holds this lock when it calls, so the mutex must let the same thread in
    // again.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    // Scroll redraws in g->window, so the window has to be set first.
    g->window = w;
    Scroll(g, rows);
}

}  // namespace gadtools
