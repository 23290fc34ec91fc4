// propgclass: a scroller's knob in its container. The knob's length is
// the visible part of the whole, its place PGA_Top.
//
// Design notes. A press on the knob holds it (dragging): the knob follows
// the pointer along its freedom and PGA_Top follows the knob, until the
// button is let go, which ends with IDCMP_GADGETUP. A press in the
// container beside the knob moves PGA_Top a page (PGA_Visible) towards it
// and ends at once with IDCMP_GADGETUP. With GA_FollowMouse the window
// hears IDCMP_MOUSEMOVE while the knob is held.
//
// Note: the platform's propgclass also notifies PGA_Top to an ICA_TARGET;
// here the program reads it with GetAttr on those messages.
#include <algorithm>

#include "intuition/intuition_state.h"
#include "utility/tag_lists.h"

namespace intui {

namespace {

const LONG kInset = 2;  // between the container's edge and the knob
const LONG kMinKnob = 6;

struct PropData {
    ULONG freedom;
    LONG top, total, visible;
    bool holding;
    LONG grab;  // where the knob was taken, from its start
};

PropData* DataOf(IClass* cl, APTR object) {
    return static_cast<PropData*>(INST_DATA(cl, object));
}

bool Vertical(const PropData* d) {
    return d->freedom != FREEHORIZ;
}

LONG MaxTop(const PropData* d) {
    return std::max<LONG>(0, d->total - d->visible);
}

// The knob's start and length along the container's free axis (from its
// inner edge), for a container of `track` pixels.
void Knob(const PropData* d, LONG track, LONG* start, LONG* length) {
    *length = d->total <= d->visible || d->total <= 0
                  ? track
                  : std::clamp<LONG>(static_cast<LONG>(static_cast<long long>(track) * d->visible / d->total),
                                     std::min(kMinKnob, track), track);
    LONG room = track - *length;
    *start = MaxTop(d) == 0 ? 0 : static_cast<LONG>(static_cast<long long>(room) * d->top / MaxTop(d));
}

LONG Track(const PropData* d, const IBox& b) {
    return std::max<LONG>(0, (Vertical(d) ? b.Height : b.Width) - 2 * kInset);
}

bool Apply(PropData* d, const TagItem* tags) {
    LONG old = d->top, oldTotal = d->total, oldVisible = d->visible;
    const TagItem* state = tags;
    while (const TagItem* t = utility::NextTagItem(&state)) {
        switch (t->ti_Tag) {
            case PGA_Freedom:
                d->freedom = static_cast<ULONG>(t->ti_Data);
                break;
            case PGA_Total:
                d->total = std::max<LONG>(0, static_cast<LONG>(t->ti_Data));
                break;
            case PGA_Visible:
                d->visible = std::max<LONG>(0, static_cast<LONG>(t->ti_Data));
                break;
            case PGA_Top:
                d->top = static_cast<LONG>(t->ti_Data);
                break;
            default:
                break;
        }
    }
    d->top = std::clamp<LONG>(d->top, 0, MaxTop(d));
    return old != d->top || oldTotal != d->total || oldVisible != d->visible;
}

void Render(Gadget* g, const PropData* d, gpRender* msg) {
    if (msg->gpr_RPort == nullptr || msg->gpr_GInfo == nullptr) return;
    const DrawInfo* dri = msg->gpr_GInfo->gi_DrInfo;
    IBox b = GadgetBoxIn(g, msg->gpr_GInfo);
    RastPort r = *msg->gpr_RPort;
    r.DrawMode = JAM1;
    r.AreaPtrn = nullptr;
    r.LinePtrn = 0xFFFF;
    r.FgPen = static_cast<UBYTE>(dri->dri_Pens[BACKGROUNDPEN]);
    gfx::RectFill(&r, b.Left + 1, b.Top + 1, b.Left + b.Width - 2, b.Top + b.Height - 2);
    Bevel(&r, dri, b.Left, b.Top, b.Width, b.Height, true);
    LONG start = 0, length = 0;
    Knob(d, Track(d, b), &start, &length);
    if (length <= 0) return;
    LONG x = b.Left + kInset, y = b.Top + kInset, w = b.Width - 2 * kInset, h = b.Height - 2 * kInset;
    if (Vertical(d)) {
        y += start;
        h = length;
    } else {
        x += start;
        w = length;
    }
    r.FgPen = static_cast<UBYTE>(dri->dri_Pens[d->holding ? FILLPEN : BACKGROUNDPEN]);
    gfx::RectFill(&r, x + 1, y + 1, x + w - 2, y + h - 2);
    Bevel(&r, dri, x, y, w, h, false);
}

// The pointer at `along` (from the container's inner edge) holds the knob:
// the top that puts the knob's taken point there.
LONG TopFor(const PropData* d, LONG track, LONG along) {
    LONG start = 0, length = 0;
    Knob(d, track, &start, &length);
    LONG room = track - length;
    if (room <= 0) return 0;
    LONG place = std::clamp<LONG>(along - d->grab, 0, room);
    return static_cast<LONG>((static_cast<long long>(place) * MaxTop(d) + room / 2) / room);
}

uintptr_t GoActive(IClass* cl, APTR object, gpInput* in) {
    auto* g = static_cast<Gadget*>(object);
    PropData* d = DataOf(cl, object);
    if (in->gpi_IEvent == nullptr) return GMR_NOREUSE;
    IBox b = GadgetBoxIn(g, in->gpi_GInfo);
    LONG track = Track(d, b), start = 0, length = 0;
    Knob(d, track, &start, &length);
    LONG along = (Vertical(d) ? in->gpi_Mouse.Y : in->gpi_Mouse.X) - kInset;
    *in->gpi_Termination = 0;
    if (along >= start && along < start + length) {
        d->holding = true;
        d->grab = along - start;
        RedrawGadget(object, in->gpi_GInfo);
        return GMR_MEACTIVE;
    }
    d->top = std::clamp<LONG>(d->top + (along < start ? -d->visible : d->visible), 0, MaxTop(d));
    RedrawGadget(object, in->gpi_GInfo);
    return GMR_NOREUSE | GMR_VERIFY;
}

uintptr_t HandleInput(IClass* cl, APTR object, gpInput* in) {
    auto* g = static_cast<Gadget*>(object);
    PropData* d = DataOf(cl, object);
    InputEvent* ie = in->gpi_IEvent;
    if (ie == nullptr || ie->ie_Class != IECLASS_RAWMOUSE) return GMR_MEACTIVE;
    if (ie->ie_Code == MENUDOWN) return GMR_NOREUSE;
    LONG along = (Vertical(d) ? in->gpi_Mouse.Y : in->gpi_Mouse.X) - kInset;
    LONG top = TopFor(d, Track(d, GadgetBoxIn(g, in->gpi_GInfo)), along);
    if (top != d->top) {
        d->top = top;
        RedrawGadget(object, in->gpi_GInfo);
    }
    if (ie->ie_Code != SELECTUP) return GMR_MEACTIVE;
    *in->gpi_Termination = 0;
    return GMR_NOREUSE | GMR_VERIFY;
}

}  // namespace

ULONG PropDataSize() {
    return sizeof(PropData);
}

uintptr_t PropDispatcher(Hook* hook, APTR object, APTR message) {
    auto* cl = reinterpret_cast<IClass*>(hook);
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case OM_NEW: {
            APTR o = reinterpret_cast<APTR>(DoSuperMethodA(cl, object, msg));
            if (o == nullptr) return 0;
            PropData* d = DataOf(cl, o);
            *d = PropData{FREEVERT, 0, 1, 1, false, 0};
            Apply(d, reinterpret_cast<opSet*>(msg)->ops_AttrList);
            return reinterpret_cast<uintptr_t>(o);
        }
        case OM_SET:
        case OM_UPDATE: {
            uintptr_t r = DoSuperMethodA(cl, object, msg);
            auto* set = reinterpret_cast<opSet*>(msg);
            if (Apply(DataOf(cl, object), set->ops_AttrList) && set->ops_GInfo != nullptr)
                RedrawGadget(object, set->ops_GInfo);
            return r;
        }
        case OM_GET: {
            auto* get = reinterpret_cast<opGet*>(msg);
            const PropData* d = DataOf(cl, object);
            switch (get->opg_AttrID) {
                case PGA_Top:
                    *get->opg_Storage = static_cast<ULONG>(d->top);
                    return 1;
                case PGA_Total:
                    *get->opg_Storage = static_cast<ULONG>(d->total);
                    return 1;
                case PGA_Visible:
                    *get->opg_Storage = static_cast<ULONG>(d->visible);
                    return 1;
                default:
                    return DoSuperMethodA(cl, object, msg);
            }
        }
        case GM_RENDER:
            Render(static_cast<Gadget*>(object), DataOf(cl, object), reinterpret_cast<gpRender*>(msg));
            return 0;
        case GM_GOACTIVE:
            return GoActive(cl, object, reinterpret_cast<gpInput*>(msg));
        case GM_HANDLEINPUT:
            return HandleInput(cl, object, reinterpret_cast<gpInput*>(msg));
        case GM_GOINACTIVE: {
            PropData* d = DataOf(cl, object);
            if (d->holding) {
                d->holding = false;
                RedrawGadget(object, reinterpret_cast<gpGoInactive*>(msg)->gpgi_GInfo);
            }
            return 0;
        }
        default:
            return DoSuperMethodA(cl, object, msg);
    }
}

}  // namespace intui
