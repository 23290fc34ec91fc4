// A drawer window's scrollers: proportional gadgets in the right and
// bottom borders, each with its two arrows beside the size gadget. The
// knobs stand for the window's view onto the plane its icons take; moving
// a knob or pressing an arrow moves the view, and the icons are drawn again.
// An arrow held down moves it on at each of the window's ticks, after a
// short wait; the window hears ticks only while an arrow is held.
#include <algorithm>

#include "workbench/workbench_state.h"

namespace wb {

namespace {

const LONG kArrowStep = 16;  // pixels per arrow press
const int kRepeatAfter = 3;  // ticks an arrow is held before it repeats
// These values index kArrowImages, the places table in AddScrollers and Scrollers' images and
// arrows, so all of them must keep this order. Up and Down come first because AddScrollers puts
// indexes below 2 in the right border and the others in the bottom border.
enum { Up, Down, Left, Right };
const ULONG kArrowImages[4] = {UPIMAGE, DOWNIMAGE, LEFTIMAGE, RIGHTIMAGE};

LONG InnerWidth(const Window* w) {
    return w->Width - w->BorderLeft - w->BorderRight;
}
LONG InnerHeight(const Window* w) {
    return w->Height - w->BorderTop - w->BorderBottom;
}

// Stores the wished position unchecked and lets UpdateScrollers clamp it, so callers may pass
// values outside the plane. The comparison comes after the clamp: at scrollX 0 the left arrow asks
// for -16, gets 0 again, and nothing is redrawn.
void ScrollTo(IconWindow* iw, LONG x, LONG y) {
    LONG oldX = iw->scrollX, oldY = iw->scrollY;
    iw->scrollX = x;
    iw->scrollY = y;
    UpdateScrollers(iw);
    if (iw->scrollX != oldX || iw->scrollY != oldY) DrawIcons(iw);
}

void Step(IconWindow* iw, int arrow) {
    LONG dx = arrow == Left ? -kArrowStep : arrow == Right ? kArrowStep : 0;
    LONG dy = arrow == Up ? -kArrowStep : arrow == Down ? kArrowStep : 0;
    ScrollTo(iw, iw->scrollX + dx, iw->scrollY + dy);  // held within the plane there
}

// Whether the arrow is still held down with the pointer over it.
bool StillHeld(Gadget* arrow) {
    gfx::DisplayLock lock(gfx::DisplayMutex());  // Intuition's input task sets the flag
    return (arrow->Flags & GFLG_SELECTED) != 0;
}

// Starts a hold on `arrow`, or ends it when `arrow` is -1. The tick count restarts each time, so a
// new press waits again before it repeats. The window's IDCMP flags change only when holding
// begins or ends, which is why the old state is read before s.held is overwritten.
void Hold(IconWindow* iw, int arrow) {
    Scrollers& s = iw->scrollers;
    bool wasHeld = s.held >= 0;
    s.held = arrow;
    s.ticks = 0;
    if (wasHeld != (arrow >= 0)) {
        ULONG idcmp = iw->window->IDCMPFlags;
        W().intuition->ModifyIDCMP(iw->window, arrow >= 0 ? idcmp | IDCMP_INTUITICKS : idcmp & ~IDCMP_INTUITICKS);
    }
}

LONG TopOf(Gadget* prop) {
    ULONG top = 0;
    W().intuition->GetAttr(PGA_Top, prop, &top);
    return static_cast<LONG>(top);
}

}  // namespace

// Creates the images first, because their sizes decide how much border the knobs may take, then
// the six gadgets, and adds them to the open window in one go. On failure whatever was made is
// taken down again and FALSE returned.
bool AddScrollers(IconWindow* iw) {
    IntuitionIFace* in = W().intuition;
    Window* w = iw->window;
    Scrollers& s = iw->scrollers;
    DrawInfo* dri = in->GetScreenDrawInfo(w->WScreen);
    for (int i = 0; i < 4; ++i) {
        s.images[i] = static_cast<Object*>(in->NewObject(nullptr, "sysiclass", SYSIA_DrawInfo, dri, SYSIA_Which,
                                                         kArrowImages[i], SYSIA_Size, SYSISIZE_MEDRES, TAG_DONE));
        if (s.images[i] == nullptr) {
            RemoveScrollers(iw);
            return false;
        }
    }
    auto* up = reinterpret_cast<Image*>(s.images[Up]);
    auto* left = reinterpret_cast<Image*>(s.images[Left]);
    const LONG right = w->BorderRight, bottom = w->BorderBottom;
    const LONG arrowH = up->Height, arrowW = left->Width;
    // Relative places count from the window's last pixel.
    s.vertical = static_cast<Gadget*>(
        in->NewObject(nullptr, "propgclass", GA_RelRight, -(right - 5), GA_Top, w->BorderTop + 1, GA_Width, right - 8,
                      GA_RelHeight, -(w->BorderTop + 2 * arrowH + bottom + 2), GA_RightBorder, TRUE, GA_FollowMouse,
                      TRUE, GA_RelVerify, TRUE, PGA_Freedom, FREEVERT, TAG_DONE));
    s.horizontal = static_cast<Gadget*>(in->NewObject(
        nullptr, "propgclass", GA_Left, w->BorderLeft, GA_RelBottom, -(bottom - 3), GA_RelWidth,
        -(w->BorderLeft + 2 * arrowW + right + 1), GA_Height, bottom - 4, GA_BottomBorder, TRUE, GA_FollowMouse, TRUE,
        GA_RelVerify, TRUE, PGA_Freedom, FREEHORIZ, GA_Previous, s.vertical, TAG_DONE));
    // Left and top of each arrow, counted from the window's last pixel. With a bottom border of 16
    // and arrows 10 high, Up starts at -35 and Down at -25; Down then ends at -16, just above the
    // border's first row at -15, which leaves the corner to the size gadget.
    const LONG places[4][2] = {{-(right - 1), -(bottom + 2 * arrowH - 1)},
                               {-(right - 1), -(bottom + arrowH - 1)},
                               {-(right + 2 * arrowW - 1), -(bottom - 1)},
                               {-(right + arrowW - 1), -(bottom - 1)}};
    Gadget* previous = s.horizontal;
    // GA_Previous chains the gadgets as vertical, horizontal, Up, Down, Left, Right. The list
    // calls here and in RemoveScrollers start at s.vertical and count 6, so a gadget added to the
    // chain must change those counts.
    for (int i = 0; i < 4; ++i) {
        auto* image = reinterpret_cast<Image*>(s.images[i]);
        s.arrows[i] = static_cast<Gadget*>(in->NewObject(
            nullptr, "buttongclass", GA_RelRight, places[i][0], GA_RelBottom, places[i][1], GA_Width, image->Width,
            GA_Height, image->Height, GA_Image, image, i < 2 ? GA_RightBorder : GA_BottomBorder, TRUE, GA_Immediate,
            TRUE, GA_Previous, previous, TAG_DONE));
        previous = s.arrows[i];
    }
    bool whole = s.vertical != nullptr && s.horizontal != nullptr;
    for (Gadget* arrow : s.arrows) whole = whole && arrow != nullptr;
    if (!whole) {
        RemoveScrollers(iw);
        return false;
    }
    // Position -1 appends the gadgets to the end of the window's list. The window is already open,
    // so they have to be drawn explicitly afterwards.
    in->AddGList(w, s.vertical, static_cast<ULONG>(-1), 6, nullptr);
    in->RefreshGList(s.vertical, w, nullptr, 6);
    return true;
}

// Also clears up a partly built set, hence the null tests. The gadgets leave the window before
// they are disposed of, and the images go last because the arrows refer to them. CloseDrawer calls
// this while the window is still open.
void RemoveScrollers(IconWindow* iw) {
    IntuitionIFace* in = W().intuition;
    Scrollers& s = iw->scrollers;
    if (s.vertical != nullptr && iw->window != nullptr) in->RemoveGList(iw->window, s.vertical, 6);
    for (Gadget* g : {s.vertical, s.horizontal, s.arrows[0], s.arrows[1], s.arrows[2], s.arrows[3]}) {
        if (g != nullptr) in->DisposeObject(g);
    }
    for (Object* image : s.images) {
        if (image != nullptr) in->DisposeObject(image);
    }
    s = Scrollers{};
}

void UpdateScrollers(IconWindow* iw) {
    LONG width = 0, height = 0;
    IconsExtent(iw, &width, &height);
    Window* w = iw->window;
    LONG visibleX = std::max<LONG>(1, InnerWidth(w)), visibleY = std::max<LONG>(1, InnerHeight(w));
    // The furthest scroll is the extent less the visible part: 600 wide with 400 visible allows 0
    // to 200, while 300 wide allows only 0. This runs before the test for missing scrollers, so
    // the view stays in range in a window without them too.
    iw->scrollX = std::clamp<LONG>(iw->scrollX, 0, std::max<LONG>(0, width - visibleX));
    iw->scrollY = std::clamp<LONG>(iw->scrollY, 0, std::max<LONG>(0, height - visibleY));
    Scrollers& s = iw->scrollers;
    if (s.vertical == nullptr) return;
    IntuitionIFace* in = W().intuition;
    in->SetGadgetAttrs(s.vertical, w, nullptr, PGA_Total, height, PGA_Visible, visibleY, PGA_Top, iw->scrollY,
                       TAG_DONE);
    in->SetGadgetAttrs(s.horizontal, w, nullptr, PGA_Total, width, PGA_Visible, visibleX, PGA_Top, iw->scrollX,
                       TAG_DONE);
}

// TRUE when the message belonged to the scrollers. Ticks are handled first, since they are matched
// by the held arrow and not by a gadget address.
bool ScrollerMessage(IconWindow* iw, const IntuiMessage* msg) {
    Scrollers& s = iw->scrollers;
    if (msg->Class == IDCMP_INTUITICKS) {
        if (s.held < 0) return false;
        // The arrows are created with GA_Immediate but without GA_RelVerify, so this check ends a
        // hold without needing a GADGETUP. Once ended, it takes a new press to scroll on.
        if (!StillHeld(s.arrows[s.held])) {
            Hold(iw, -1);
        } else if (++s.ticks >= kRepeatAfter) {
            Step(iw, s.held);
        }
        return true;
    }
    if (s.vertical == nullptr || msg->IAddress == nullptr) return false;
    auto* g = static_cast<Gadget*>(msg->IAddress);
    bool knob = g == s.vertical || g == s.horizontal;
    if (knob && (msg->Class == IDCMP_GADGETUP || msg->Class == IDCMP_MOUSEMOVE)) {
        // Both knobs are read whichever one moved; the other just gives its present position.
        ScrollTo(iw, TopOf(s.horizontal), TopOf(s.vertical));
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (g != s.arrows[i]) continue;
        if (msg->Class == IDCMP_GADGETDOWN) {
            Step(iw, i);
            Hold(iw, i);
        } else if (msg->Class == IDCMP_GADGETUP) {
            Hold(iw, -1);
        }
        return true;
    }
    return knob;
}

}  // namespace wb
