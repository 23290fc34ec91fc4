// Making, changing and freeing GadTools gadgets: the context, the common
// record of every kind, the hook Intuition calls, and the attribute calls
// that work with or without a window.
#include "gadtools/gt_gadget.h"

#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "gadtools/gt_calls.h"
#include "utility/tag_lists.h"

namespace gadtools {

namespace {

// Keeps one record for each gadget and routes Intuition's hook messages and the attribute calls to
// the functions of its kind. NewRecord enters each record in a registry, and FromGadget checks
// there before it casts a Gadget back to its record, so foreign gadgets in a list are passed over.
// Dispatch remembers the window from each render or input message, which lets the kinds redraw
// themselves later. Programs make a context first, chain gadgets to it with CreateGadgetA, and
// free the whole list with FreeGadgets.
std::mutex registryMutex;
// Holds the address of each live record's gadget; guarded by registryMutex.
std::set<Gadget*> registry;

// Marks the context, which heads the list but is never hit or drawn.
constexpr ULONG kContextKind = ~0U;

// The hook entry for every record; h_Data leads back to the record, so the object argument is not
// needed.
uintptr_t Dispatch(Hook* hook, APTR object, APTR message) {
    auto* g = static_cast<GTGadget*>(hook->h_Data);
    (void)object;
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case GM_HITTEST:
            return g->kind == kContextKind ? 0 : GMR_GADGETHIT;
        case GM_RENDER: {
            auto* r = reinterpret_cast<gpRender*>(msg);
            if (r->gpr_RPort == nullptr || r->gpr_GInfo == nullptr) return 0;
            // Show in the button and cycle kinds redraws through this window; until a message has
            // set it, Redraw does nothing.
            g->window = r->gpr_GInfo->gi_Window;
            if (g->ops != nullptr && g->ops->render != nullptr) {
                // The kinds draw on a copy with a known font, mode and pattern, so they neither
                // depend on the window's RastPort state nor change it.
                RastPort rp = *r->gpr_RPort;
                gfx::SetFont(&rp, g->font);
                rp.DrawMode = JAM1;
                rp.AreaPtrn = nullptr;
                rp.LinePtrn = 0xFFFF;
                g->ops->render(g, &rp, r->gpr_GInfo->gi_DrInfo);
            }
            return 0;
        }
        case GM_GOACTIVE:
        case GM_HANDLEINPUT: {
            auto* in = reinterpret_cast<gpInput*>(msg);
            if (in->gpi_GInfo != nullptr) g->window = in->gpi_GInfo->gi_Window;
            // Checked on each event, so a gadget disabled while it is held down gives up at its
            // next input.
            if (g->ops == nullptr || g->ops->input == nullptr || Disabled(g)) return GMR_NOREUSE;
            return g->ops->input(g, in, msg->MethodID == GM_GOACTIVE);
        }
        case GM_GOINACTIVE:
            if (g->ops != nullptr && g->ops->goInactive != nullptr) g->ops->goInactive(g);
            return 0;
        case OM_SET:
        case OM_UPDATE: {
            auto* set = reinterpret_cast<opSet*>(msg);
            SetAttrs(g, set->ops_GInfo != nullptr ? set->ops_GInfo->gi_Window : nullptr, set->ops_AttrList);
            return 1;
        }
        default:
            return 0;
    }
}

// Makes a record with its hook wired up but no ops, font or image. It is in the registry on
// return, so it must be freed with DeleteRecord, not a plain delete.
GTGadget* NewRecord(ULONG kind, VisualInfo* vi) {
    auto* g = new (std::nothrow) GTGadget{};
    if (g == nullptr) return nullptr;
    g->kind = kind;
    g->visualInfo = vi;
    g->keyIndex = -1;
    g->selected = -1;
    g->dragOffset = -1;
    g->hook.h_Entry = Dispatch;
    g->hook.h_Data = g;
    g->gadget.GadgetType = GTYP_CUSTOMGADGET;
    // For a custom gadget Intuition takes the hook from MutualExclude. The hook lies inside the
    // record, so the record must never be moved or copied.
    g->gadget.MutualExclude = reinterpret_cast<uintptr_t>(&g->hook);
    g->gadget.Flags = GFLG_GADGHNONE;
    std::lock_guard<std::mutex> lock(registryMutex);
    registry.insert(&g->gadget);
    return g;
}

// Works on half-made records too, as CreateGadgetA uses it when a step fails. The entry leaves the
// registry first, so that FromGadget no longer finds a record that is being taken apart.
void DeleteRecord(GTGadget* g) {
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        registry.erase(&g->gadget);
    }
    FreeFaceImage(g);
    if (g->font != nullptr) gfx::CloseFont(g->font);
    delete g;
}

// The label, with the underscore taken out and its key remembered.
void SetLabel(GTGadget* g, CONST_STRPTR text, char underscore) {
    g->label.clear();
    g->keyIndex = -1;
    if (text == nullptr) return;
    for (const char* p = text; *p != 0; ++p) {
        // Only the first underscore with a character after it marks the key; later ones and one at
        // the very end are kept as text. "Sa_ve" gives "Save" with keyIndex 2.
        if (underscore != 0 && *p == underscore && p[1] != 0 && g->keyIndex < 0) {
            g->keyIndex = static_cast<LONG>(g->label.size());
            continue;
        }
        g->label.push_back(*p);
    }
}

// Null means the kind has no functions. CreateGadgetA refuses such a kind unless it is
// GENERIC_KIND.
const KindOps* OpsOf(ULONG kind) {
    switch (kind) {
        case BUTTON_KIND:
            return &buttonOps;
        case CYCLE_KIND:
            return &cycleOps;
        case LISTVIEW_KIND:
            return &listViewOps;
        case STRING_KIND:
            return &stringOps;
        case INTEGER_KIND:
            return &integerOps;
        default:
            return nullptr;
    }
}

ULONG DefaultPlacement(ULONG kind) {
    switch (kind) {
        case BUTTON_KIND:
            return PLACETEXT_IN;
        case LISTVIEW_KIND:
            return PLACETEXT_ABOVE;
        default:
            return PLACETEXT_LEFT;
    }
}

}  // namespace

// Looks up the address alone and does not read the memory behind it, so a gadget not made here
// gives null. The cast relies on the Gadget being the first member of the record.
GTGadget* FromGadget(Gadget* g) {
    if (g == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(registryMutex);
    return registry.count(g) ? reinterpret_cast<GTGadget*>(g) : nullptr;
}

void Redraw(GTGadget* g, Window* w) {
    if (w == nullptr) return;
    g->window = w;
    intui::RenderGadget(w, &g->gadget, GREDRAW_REDRAW);
}

// Lays a sparse dot pattern over the box: each row sets every fourth pixel, and the second row is
// shifted by two. JAM1 leaves the pixels between as they are, so the face shows through.
void Ghost(RastPort* rp, const DrawInfo* dri, LONG x, LONG y, LONG w, LONG h) {
    static UWORD ghost[] = {0x8888, 0x2222};
    RastPort r = *rp;
    r.DrawMode = JAM1;
    r.FgPen = Pen(dri, BLOCKPEN);
    r.AreaPtrn = ghost;
    // The pattern height is given as a power of two: 1 means two rows.
    r.AreaPtSz = 1;
    gfx::RectFill(&r, x, y, x + w - 1, y + h - 1);
}

// Underlines the key one pixel below the baseline. The text before the key is measured to find the
// start, so for "Save" with keyIndex 2 the line begins after the width of "Sa". An index of -1
// draws no line.
void DrawKeyText(RastPort* rp, const std::string& text, LONG keyIndex, LONG x, LONG baseline) {
    gfx::Move(rp, x, baseline);
    gfx::Text(rp, text.c_str(), static_cast<ULONG>(text.size()));
    if (keyIndex < 0 || keyIndex >= static_cast<LONG>(text.size())) return;
    LONG from = x + gfx::TextLength(rp, text.c_str(), static_cast<ULONG>(keyIndex));
    LONG width = gfx::TextLength(rp, text.c_str() + keyIndex, 1);
    gfx::Move(rp, from, baseline + 1);
    gfx::Draw(rp, from + width - 1, baseline + 1);
}

void DrawOutsideLabel(GTGadget* g, RastPort* rp, const DrawInfo* dri) {
    if (g->label.empty() || g->placement == PLACETEXT_IN) return;
    const Gadget& b = g->gadget;
    LONG w = gfx::TextLength(rp, g->label.c_str(), static_cast<ULONG>(g->label.size()));
    // The left placement is the base case and the others overwrite it. With LeftEdge 100 and a
    // label 40 wide, x is 54, which leaves a gap of 6 pixels.
    LONG x = b.LeftEdge - w - 6, y = b.TopEdge + (b.Height - rp->TxHeight) / 2;
    if (g->placement == PLACETEXT_RIGHT) x = b.LeftEdge + b.Width + 6;
    if (g->placement == PLACETEXT_ABOVE || g->placement == PLACETEXT_BELOW) {
        x = b.LeftEdge + (b.Width - w) / 2;
        y = g->placement == PLACETEXT_ABOVE ? b.TopEdge - rp->TxHeight - 2 : b.TopEdge + b.Height + 2;
    }
    rp->FgPen = Pen(dri, TEXTPEN);
    DrawKeyText(rp, g->label, g->keyIndex, x, y + rp->TxBaseline);
}

// The caller's pointer is set to null on failure, and the null result can be passed on to
// CreateGadgetA, which then fails as well.
Gadget* CreateContext(Gadget** glistPtr) {
    if (glistPtr == nullptr) return nullptr;
    GTGadget* g = NewRecord(kContextKind, nullptr);
    *glistPtr = g != nullptr ? &g->gadget : nullptr;
    return *glistPtr;
}

// Links the new gadget after `previous` and returns it to serve as `previous` for the next call.
Gadget* CreateGadgetA(ULONG kind, Gadget* previous, const NewGadget* ng, const TagItem* tags) {
    // A failed creation earlier in the chain makes every later one fail,
    // so that a program checks only the last.
    if (previous == nullptr || ng == nullptr || ng->ng_VisualInfo == nullptr) return nullptr;
    if (kind != GENERIC_KIND && OpsOf(kind) == nullptr) return nullptr;
    // SetAttrs below takes the same lock again on this thread, so the mutex has to allow nesting.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    auto* vi = static_cast<VisualInfo*>(ng->ng_VisualInfo);
    GTGadget* g = NewRecord(kind, vi);
    if (g == nullptr) return nullptr;
    Gadget& gad = g->gadget;
    gad.LeftEdge = ng->ng_LeftEdge;
    gad.TopEdge = ng->ng_TopEdge;
    gad.Width = ng->ng_Width;
    gad.Height = ng->ng_Height;
    gad.GadgetID = ng->ng_GadgetID;
    gad.UserData = ng->ng_UserData;
    g->ops = OpsOf(kind);
    g->font = ng->ng_TextAttr != nullptr ? gfx::OpenFont(ng->ng_TextAttr) : nullptr;
    // The screen's font stands in when none was asked for or the one asked for cannot be opened.
    // The record owns the opened font, and DeleteRecord closes it.
    if (g->font == nullptr) g->font = gfx::OpenFont(vi->screen->Font);
    if (g->font == nullptr) {
        DeleteRecord(g);
        return nullptr;
    }
    ULONG placement =
        ng->ng_Flags & (PLACETEXT_LEFT | PLACETEXT_RIGHT | PLACETEXT_ABOVE | PLACETEXT_BELOW | PLACETEXT_IN);
    g->placement = placement != 0 ? placement : DefaultPlacement(kind);
    SetLabel(g, ng->ng_GadgetText, static_cast<char>(utility::GetTagData(GT_Underscore, 0, tags)));
    bool ok = true;
    switch (kind) {
        case GENERIC_KIND:
            // A plain gadget for the program to make its own.
            gad.GadgetType = GTYP_BOOLGADGET;
            // No longer a custom gadget, so the hook address must not stay in this field.
            gad.MutualExclude = 0;
            break;
        case BUTTON_KIND:
            gad.Activation = GACT_RELVERIFY;
            ok = InitFaceImage(g);
            break;
        case CYCLE_KIND:
            gad.Activation = GACT_RELVERIFY;
            ok = InitFaceImage(g);
            break;
        case LISTVIEW_KIND:
            gad.Activation = GACT_RELVERIFY | GACT_IMMEDIATE;
            InitListView(g);
            break;
        // Only the string and integer kinds get here, as unknown kinds were turned away above.
        default:
            gad.Activation = GACT_RELVERIFY;
            InitTextField(g, tags);
            break;
    }
    if (!ok) {
        DeleteRecord(g);
        return nullptr;
    }
    // Without a window nothing is drawn yet. The call is made even when there are no tags, because
    // it also runs the kind's finishSet.
    SetAttrs(g, nullptr, tags);
    // Linked last, so a failure above never leaves a freed gadget in the list. Whatever followed
    // `previous` before is cut off.
    previous->NextGadget = &gad;
    return &gad;
}

// Takes the next pointer before the record goes. Gadgets that are not in the registry are stepped
// over and stay the program's to free.
void FreeGadgets(Gadget* glist) {
    for (Gadget* g = glist; g != nullptr;) {
        Gadget* next = g->NextGadget;
        if (GTGadget* gt = FromGadget(g)) DeleteRecord(gt);
        g = next;
    }
}

// Applies the tags one by one, then lets the kind settle its values, then redraws if there is a
// window. GA_Disabled is handled here for all kinds and is not passed to their set function.
void SetAttrs(GTGadget* g, Window* w, const TagItem* tags) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    bool disabledBefore = Disabled(g);
    const TagItem* state = tags;
    while (const TagItem* t = utility::NextTagItem(&state)) {
        if (t->ti_Tag == GA_Disabled) {
            g->gadget.Flags =
                static_cast<UWORD>(t->ti_Data ? g->gadget.Flags | GFLG_DISABLED : g->gadget.Flags & ~GFLG_DISABLED);
            continue;
        }
        if (g->ops != nullptr && g->ops->set != nullptr) g->ops->set(g, t);
    }
    // Runs after the last tag so that values which depend on each other, such as a cycle's labels
    // and active entry, may come in either order.
    if (g->ops != nullptr && g->ops->finishSet != nullptr) g->ops->finishSet(g);
    if (w != nullptr && g->kind != GENERIC_KIND) {
        // The ghost pattern also covers the edge of the box, so it is erased before an enabled
        // gadget is drawn again.
        if (disabledBefore && !Disabled(g)) {
            const Gadget& b = g->gadget;
            gfx::EraseRect(w->RPort, b.LeftEdge, b.TopEdge, b.LeftEdge + b.Width - 1, b.TopEdge + b.Height - 1);
        }
        Redraw(g, w);
    }
}

void GT_SetGadgetAttrsA(Gadget* gadget, Window* w, Requester*, const TagItem* tags) {
    GTGadget* g = FromGadget(gadget);
    if (g == nullptr) return;
    SetAttrs(g, w, tags);
}

// Returns 0 for a gadget that is not in the registry, the same as when no tag was known.
LONG GT_GetGadgetAttrsA(Gadget* gadget, Window*, Requester*, const TagItem* tags) {
    GTGadget* g = FromGadget(gadget);
    if (g == nullptr) return 0;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    LONG got = 0;
    const TagItem* state = tags;
    while (const TagItem* t = utility::NextTagItem(&state)) {
        uintptr_t value = 0;
        bool known = false;
        if (t->ti_Tag == GA_Disabled) {
            value = Disabled(g) ? 1 : 0;
            known = true;
        } else if (g->ops != nullptr && g->ops->get != nullptr) {
            known = g->ops->get(g, t->ti_Tag, &value);
        }
        // A tag unknown to the kind, or one with no address to store to, is skipped and not
        // counted.
        if (!known || t->ti_Data == 0) continue;
        // Pointers are stored whole; numbers as the 32-bit values callers keep.
        if (t->ti_Tag == GTST_String || t->ti_Tag == GTLV_Labels || t->ti_Tag == GTCY_Labels)
            *reinterpret_cast<uintptr_t*>(t->ti_Data) = value;
        else
            *reinterpret_cast<ULONG*>(t->ti_Data) = static_cast<ULONG>(value);
        ++got;
    }
    return got;
}

}  // namespace gadtools
