// Intuition's end of the input chain: pointer and keys become window
// activation, system gadget actions, gadget activity and IDCMP messages.
//
// Design notes. One capture at a time: None; Gadget (a user gadget is
// active, custom or boolean, and gets every event until it ends); a system
// gadget pressed (Close, Depth, Zoom: it acts when the button is released
// over it); Size and Drag (the frame follows the pointer and the window
// changes once the button is released). SELECTDOWN starts a capture,
// SELECTUP (or a gadget's own result) ends it; ForgetWindow ends one whose
// window closes or whose gadget left the window.
#include <algorithm>
#include <mutex>

#include "intuition/intuition_state.h"
#include "intuition/menu_strip.h"

namespace intui {

namespace {

// Keeps the pointer below from going stale under a reader: WaitingForVerify looks into the message
// while holding this mutex, and VerifySize clears the pointer under it before the message can be
// freed.
std::mutex verifyMutex;
IntuiMessage* pendingVerify = nullptr;  // guarded by verifyMutex

// A message's type changes in ReplyMsg, under the kernel lock.
bool CameBack(IntuiMessage* msg) {
    IExec->Forbid();
    bool back = msg->ExecMessage.mn_Node.ln_Type == NT_REPLYMSG;
    IExec->Permit();
    return back;
}

}  // namespace

// True from the moment VerifySize has noted its message until the program replies. It takes no
// display lock, so it can be asked while another thread holds that.
bool WaitingForVerify() {
    std::lock_guard<std::mutex> lock(verifyMutex);
    return pendingVerify != nullptr && !CameBack(pendingVerify);
}
// True only while HandleEvent serves an event. SendIDCMP then stamps its messages with the event's
// own time instead of the clock's.
bool eventTimeValid = false;
PlatformTime eventTime{0, 0};

namespace {

enum class Capture { None, Gadget, Close, Depth, Zoom, Size, Drag };

// The state of the pointer and of the one capture, kept between events. startX, startY and box
// hold the pointer and the window's left, top, width and height as they were at the press; drags
// and resizes are reckoned from them. inside serves boolean gadgets alone.
struct Tracking {
    Capture capture = Capture::None;
    Window* window = nullptr;
    Gadget* gadget = nullptr;
    bool inside = false;
    LONG startX = 0, startY = 0;
    WORD box[4] = {0, 0, 0, 0};
    bool verified = false;
    LONG mouseX = 0, mouseY = 0;
    IntuiMessage* tick = nullptr;  // the last tick sent; freed by the input task once it came back
    Window* tickWindow = nullptr;  // where it went, so that it is never read
};
Tracking t;

// The right and bottom edges are outside: a box at 10 with a width of 20 holds 10 to 29. A width
// or height of zero or less holds nothing.
bool Inside(const IBox& b, LONG x, LONG y) {
    return x >= b.Left && x < b.Left + b.Width && y >= b.Top && y < b.Top + b.Height;
}

Screen* FrontScreen() {
    return M().screens.empty() ? nullptr : M().screens.front();
}

// Compares pointers and never reads through w, so it can be asked about a window that may have
// been closed and freed.
bool WindowExists(Window* w) {
    for (Screen* s : M().screens) {
        for (Window* x = s->FirstWindow; x != nullptr; x = x->NextWindow) {
            if (x == w) return true;
        }
    }
    return false;
}

// Refreshes the window-relative positions that the hit tests and messages below read, so it has to
// run before them at each mouse event. They can be negative or beyond the window when the pointer
// is outside it.
void UpdateMouse(Screen* s) {
    s->MouseX = static_cast<WORD>(t.mouseX);
    s->MouseY = static_cast<WORD>(t.mouseY);
    for (Window* w = s->FirstWindow; w != nullptr; w = w->NextWindow) {
        w->MouseX = static_cast<WORD>(t.mouseX - w->LeftEdge);
        w->MouseY = static_cast<WORD>(t.mouseY - w->TopEdge);
        w->GZZMouseX = static_cast<WORD>(w->MouseX - w->BorderLeft);
        w->GZZMouseY = static_cast<WORD>(w->MouseY - w->BorderTop);
    }
}

// Leaves startX, startY, box and verified alone: SelectUp ends the capture first and still needs
// them to work out the new box.
void EndCapture() {
    t.capture = Capture::None;
    t.window = nullptr;
    t.gadget = nullptr;
    if (M().outlineScreen != nullptr) {
        M().outlineScreen = nullptr;
        gfx::DisplayChanged();
    }
}

// While the window is dragged or sized, its outline shows where it will go.
void ShowOutline() {
    Window* w = t.window;
    // Measured from the press and not from the last event, so nothing adds up. A window at 100, 20
    // pressed at 50, 40 and dragged to 60, 45 asks for 110, 25. SelectUp uses the same sums for
    // the real change.
    LONG dx = t.mouseX - t.startX, dy = t.mouseY - t.startY;
    M().outline = t.capture == Capture::Drag ? FittedBox(w, t.box[0] + dx, t.box[1] + dy, t.box[2], t.box[3])
                                             : FittedBox(w, t.box[0], t.box[1], t.box[2] + dx, t.box[3] + dy);
    M().outlineScreen = w->WScreen;
    gfx::DisplayChanged();
}

// Gives the pointer relative to the gadget's box. ie may be null, as when ActivateGadget starts
// the gadget without an event. The gadget writes its result code through term, so the caller's
// variable must outlive the call.
gpInput InputMessage(ULONG method, GadgetInfo* gi, InputEvent* ie, LONG* term, Window* w, Gadget* g) {
    IBox box = GadgetBox(w, g);
    return gpInput{
        method, gi, ie, term, {static_cast<WORD>(w->MouseX - box.Left), static_cast<WORD>(w->MouseY - box.Top)},
        nullptr};
}

// What a custom gadget answered to GM_GOACTIVE or GM_HANDLEINPUT.
void GadgetResult(Window* w, Gadget* g, uintptr_t result, LONG term, bool starting) {
    // GMR_MEACTIVE is zero, so it is compared as a whole; the other answers are bits that can come
    // together.
    if (result == GMR_MEACTIVE) {
        if (starting) {
            t.capture = Capture::Gadget;
            t.window = w;
            t.gadget = g;
            if (g->Activation & GACT_IMMEDIATE) SendIDCMP(w, IDCMP_GADGETDOWN, 0, 0, g);
        }
        return;
    }
    if (result & GMR_VERIFY) SendIDCMP(w, IDCMP_GADGETUP, static_cast<UWORD>(term), 0, g);
    if (!starting || t.capture == Capture::Gadget) {
        GadgetInfo gi;
        FillGadgetInfo(&gi, w, nullptr);
        gpGoInactive off{GM_GOINACTIVE, &gi, 0};
        CallGadget(g, reinterpret_cast<Msg>(&off));
    }
    EndCapture();
}

// Offers the press to the gadgets in list order, so where boxes overlap the earlier one wins. True
// means that the press is used up, even by a gadget that ended at once; false lets SelectDown go
// on to the size gadget, the drag bar and the program.
bool StartGadget(Window* w, InputEvent* ie) {
    for (Gadget* g = w->FirstGadget; g != nullptr; g = g->NextGadget) {
        if (g->Flags & GFLG_DISABLED) continue;
        IBox box = GadgetBox(w, g);
        if (!Inside(box, w->MouseX, w->MouseY)) continue;
        if (IsCustom(g)) {
            GadgetInfo gi;
            FillGadgetInfo(&gi, w, nullptr);
            gpHitTest hit{
                GM_HITTEST, &gi, {static_cast<WORD>(w->MouseX - box.Left), static_cast<WORD>(w->MouseY - box.Top)}};
            // The box is only a first sieve: a custom gadget can refuse a point inside it, and the
            // search goes on behind it.
            if (CallGadget(g, reinterpret_cast<Msg>(&hit)) != GMR_GADGETHIT) continue;
            LONG term = 0;
            gpInput in = InputMessage(GM_GOACTIVE, &gi, ie, &term, w, g);
            uintptr_t r = CallGadget(g, reinterpret_cast<Msg>(&in));
            if (r == GMR_MEACTIVE) {
                GadgetResult(w, g, r, term, true);
            } else {
                if (r & GMR_VERIFY)
                    SendIDCMP(w, IDCMP_GADGETUP, static_cast<UWORD>(term), ie != nullptr ? ie->ie_Qualifier : 0, g);
                // The gadget has ended but gives the press back, so later gadgets in the list get
                // their turn.
                if (r & GMR_REUSE) continue;
            }
            // If the gadget ended at once there is no capture, but t.window is still set from
            // SelectDown. SelectUp therefore finds a window and sends no MOUSEBUTTONS for a
            // release whose press the program never got.
            return true;
        }
        // A boolean gadget.
        if (g->Activation & GACT_TOGGLESELECT)
            g->Flags ^= GFLG_SELECTED;
        else
            g->Flags |= GFLG_SELECTED;
        RenderGadget(w, g, GREDRAW_REDRAW);
        if (g->Activation & GACT_IMMEDIATE) SendIDCMP(w, IDCMP_GADGETDOWN, 0, 0, g);
        t.capture = Capture::Gadget;
        t.window = w;
        t.gadget = g;
        t.inside = true;
        return true;
    }
    return false;
}

// Serves a pressed boolean gadget. The highlight flips only when the pointer crosses the edge:
// selected at the press, plain when it leaves, selected again on return. A toggling gadget keeps
// the state that the press gave it. Buttons other than the select button's release do nothing
// here.
void BoolGadgetInput(InputEvent* ie) {
    Window* w = t.window;
    Gadget* g = t.gadget;
    bool inside = Inside(GadgetBox(w, g), w->MouseX, w->MouseY);
    bool toggle = (g->Activation & GACT_TOGGLESELECT) != 0;
    if (ie->ie_Code == IECODE_NOBUTTON) {
        if (!toggle && inside != t.inside) {
            g->Flags ^= GFLG_SELECTED;
            RenderGadget(w, g, GREDRAW_REDRAW);
        }
        t.inside = inside;
        return;
    }
    if (ie->ie_Code != SELECTUP) return;
    if (!toggle && (g->Flags & GFLG_SELECTED)) {
        g->Flags &= ~GFLG_SELECTED;
        RenderGadget(w, g, GREDRAW_REDRAW);
    }
    // Releasing outside the box is how the user backs out: no GADGETUP is sent.
    if (inside && (g->Activation & GACT_RELVERIFY)) SendIDCMP(w, IDCMP_GADGETUP, 0, 0, g);
    EndCapture();
}

// Asks the program with IDCMP_SIZEVERIFY and waits for its reply. The
// display lock is let go meanwhile: the program may change its window
// before replying.
void VerifySize(Window* w, std::unique_lock<std::recursive_mutex>& lock) {
    IntuiMessage* msg = SendIDCMP(w, IDCMP_SIZEVERIFY, 0, 0, w);
    // No message means that the window does not listen for IDCMP_SIZEVERIFY, so the resize starts
    // without asking.
    t.verified = msg != nullptr;
    if (msg == nullptr) return;
    StateOf(w)->verifyPending = true;
    // This gives the display up only if the thread holds the recursive mutex once, as it does when
    // coming from HandleEvent. With a further lock held by a caller, the program could not get in.
    lock.unlock();
    {
        std::lock_guard<std::mutex> guard(verifyMutex);
        pendingVerify = msg;
    }
    // The message is freed when collected, so the wait ends on its type.
    while (!CameBack(msg)) IExec->Wait(1UL << ReplyPort()->mp_SigBit);
    {
        std::lock_guard<std::mutex> guard(verifyMutex);
        // Cleared before CollectReplies deletes the message, which WaitingForVerify would
        // otherwise still read.
        pendingVerify = nullptr;
    }
    // The waits may have used up the signal of other replies too, so the whole port is emptied
    // here.
    CollectReplies();
    lock.lock();
    // The program may have closed the window while the display was unlocked.
    if (WindowExists(w)) StateOf(w)->verifyPending = false;
}

// The order of the tests settles who gets the press: close, depth and zoom come before the
// program's gadgets, and size and drag after them, so a gadget placed in the drag bar wins over
// dragging. A requester in the window blocks its gadgets and button messages, but not the system
// gadgets.
void SelectDown(InputEvent* ie, std::unique_lock<std::recursive_mutex>& lock) {
    Screen* s = FrontScreen();
    Window* w = s != nullptr ? WindowAt(s, t.mouseX, t.mouseY) : nullptr;
    if (w == nullptr) return;
    SetActiveWindow(w);
    SysBoxes b = SystemBoxes(w);
    LONG x = w->MouseX, y = w->MouseY;
    t.window = w;
    t.startX = t.mouseX;
    t.startY = t.mouseY;
    t.box[0] = w->LeftEdge;
    t.box[1] = w->TopEdge;
    t.box[2] = w->Width;
    t.box[3] = w->Height;
    if (b.hasClose && Inside(b.close, x, y)) {
        t.capture = Capture::Close;
        return;
    }
    if (b.hasDepth && Inside(b.depth, x, y)) {
        t.capture = Capture::Depth;
        return;
    }
    if (b.hasZoom && Inside(b.zoom, x, y)) {
        t.capture = Capture::Zoom;
        return;
    }
    if (!BlockedByRequester(w) && StartGadget(w, ie)) return;
    if (b.hasSize && Inside(b.size, x, y)) {
        t.capture = Capture::Size;
        VerifySize(w, lock);
        // The wait let the program run, so the window may be gone. Ending the capture here also
        // keeps MouseEvent from drawing an outline for it.
        if (!WindowExists(w)) EndCapture();
        return;
    }
    if (b.hasDrag && Inside(b.drag, x, y)) {
        t.capture = Capture::Drag;
        return;
    }
    // Nothing was captured: with no window noted, SelectUp passes the release on to the active
    // window, to match the press sent here.
    t.window = nullptr;
    if (!BlockedByRequester(w)) SendIDCMP(w, IDCMP_MOUSEBUTTONS, ie->ie_Code, ie->ie_Qualifier, nullptr);
}

void SelectUp(InputEvent* ie) {
    Window* w = t.window;
    if (w == nullptr) {
        Window* active = M().activeWindow;
        if (active != nullptr && !BlockedByRequester(active))
            SendIDCMP(active, IDCMP_MOUSEBUTTONS, ie->ie_Code, ie->ie_Qualifier, nullptr);
        return;
    }
    SysBoxes b = SystemBoxes(w);
    LONG dx = t.mouseX - t.startX, dy = t.mouseY - t.startY;
    Capture c = t.capture;
    // Window, distance and kind of capture are copied above because this clears them. The outline
    // goes before the window changes.
    EndCapture();
    switch (c) {
        case Capture::Close:
            if (Inside(b.close, w->MouseX, w->MouseY)) SendIDCMP(w, IDCMP_CLOSEWINDOW, 0, ie->ie_Qualifier, nullptr);
            break;
        case Capture::Depth:
            if (Inside(b.depth, w->MouseX, w->MouseY)) {
                // Depth works as a switch: the frontmost window goes to the back, and another one
                // comes to the front.
                std::vector<Window*> order = WindowsFrontToBack(w->WScreen);
                if (!order.empty() && order.front() == w)
                    WindowToBack(w);
                else
                    WindowToFront(w);
            }
            break;
        case Capture::Zoom:
            if (Inside(b.zoom, w->MouseX, w->MouseY)) ZipWindow(w);
            break;
        case Capture::Size: {
            WORD oldW = w->Width, oldH = w->Height;
            // A window 300 wide whose size gadget is pressed at 310 and released at 350 asks for a
            // width of 340.
            ChangeBox(w, w->LeftEdge, w->TopEdge, t.box[2] + dx, t.box[3] + dy);
            // After a verify the program waits for NEWSIZE even without a change.
            if (t.verified && oldW == w->Width && oldH == w->Height) SendIDCMP(w, IDCMP_NEWSIZE, 0, 0, w);
            t.verified = false;
            break;
        }
        case Capture::Drag:
            ChangeBox(w, t.box[0] + dx, t.box[1] + dy, w->Width, w->Height);
            break;
        default:
            break;
    }
}

void MouseEvent(InputEvent* ie, std::unique_lock<std::recursive_mutex>& lock) {
    Screen* s = FrontScreen();
    if (s == nullptr) return;
    if (ie->ie_Qualifier & IEQUALIFIER_RELATIVEMOUSE) {
        t.mouseX += ie->ie_X;
        t.mouseY += ie->ie_Y;
    } else {
        t.mouseX = ie->ie_X;
        t.mouseY = ie->ie_Y;
    }
    // The pointer stays on the screen: with a width of 640 the largest x is 639. Relative movement
    // beyond the edge is dropped, so moving back takes effect at once.
    t.mouseX = std::clamp<LONG>(t.mouseX, 0, s->Width - 1);
    t.mouseY = std::clamp<LONG>(t.mouseY, 0, s->Height - 1);
    UpdateMouse(s);
    DragImageMoved();
    // Menus see the event only without a capture, so they cannot break into a drag or an active
    // gadget.
    if (t.capture == Capture::None && MenuMouseEvent(ie, t.mouseX, t.mouseY)) return;
    if (t.capture == Capture::Gadget) {
        Window* w = t.window;
        Gadget* g = t.gadget;
        bool reuse = false;  // the gadget ended and gives the event back: a click elsewhere goes on
        if (!IsCustom(g)) {
            BoolGadgetInput(ie);
        } else {
            GadgetInfo gi;
            FillGadgetInfo(&gi, w, nullptr);
            LONG term = 0;
            gpInput in = InputMessage(GM_HANDLEINPUT, &gi, ie, &term, w, g);
            uintptr_t result = CallGadget(g, reinterpret_cast<Msg>(&in));  // sets term first
            GadgetResult(w, g, result, term, false);
            reuse = (result & GMR_REUSE) != 0;
        }
        if ((g->Activation & GACT_FOLLOWMOUSE) && ie->ie_Code == IECODE_NOBUTTON)
            SendIDCMP(w, IDCMP_MOUSEMOVE, ie->ie_Code, ie->ie_Qualifier, g);
        // GadgetResult has already ended the capture when the event is given back, so a SELECTDOWN
        // can start a new one below.
        if (!reuse) return;
    }
    switch (ie->ie_Code) {
        case SELECTDOWN:
            // A second press during a capture is ignored, which keeps the start position and box
            // of the first.
            if (t.capture == Capture::None) SelectDown(ie, lock);
            break;
        case SELECTUP:
            SelectUp(ie);
            break;
        case IECODE_NOBUTTON: {
            Window* active = M().activeWindow;
            if (t.capture == Capture::None && active != nullptr && (active->Flags & WFLG_REPORTMOUSE) &&
                !BlockedByRequester(active))
                SendIDCMP(active, IDCMP_MOUSEMOVE, ie->ie_Code, ie->ie_Qualifier, nullptr);
            break;
        }
        default: {
            // Other buttons go to the active window (menus come with GadTools).
            Window* active = M().activeWindow;
            if (active != nullptr && !BlockedByRequester(active))
                SendIDCMP(active, IDCMP_MOUSEBUTTONS, ie->ie_Code, ie->ie_Qualifier, nullptr);
            break;
        }
    }
    if (t.capture == Capture::Drag || t.capture == Capture::Size) ShowOutline();
}

void KeyEvent(InputEvent* ie) {
    if (MenuKeyEvent(ie)) return;
    // Boolean gadgets take no keys: with one of them held down, keys still reach the window.
    if (t.capture == Capture::Gadget && IsCustom(t.gadget)) {
        GadgetInfo gi;
        FillGadgetInfo(&gi, t.window, nullptr);
        LONG term = 0;
        gpInput in = InputMessage(GM_HANDLEINPUT, &gi, ie, &term, t.window, t.gadget);
        uintptr_t result = CallGadget(t.gadget, reinterpret_cast<Msg>(&in));  // sets term first
        GadgetResult(t.window, t.gadget, result, term, false);
        if (!(result & GMR_REUSE)) return;  // a key the gadget gave back goes on to the window
    }
    Window* active = M().activeWindow;
    if (active == nullptr || BlockedByRequester(active)) return;
    SendIDCMP(active, IDCMP_RAWKEY, ie->ie_Code, ie->ie_Qualifier, ie->ie_EventAddress);
}

void TimerEvent() {
    Window* active = M().activeWindow;
    if (active == nullptr || !(active->IDCMPFlags & IDCMP_INTUITICKS)) return;
    // A program that is slow to reply therefore has at most one tick waiting instead of a growing
    // queue. The pointer is only looked up among the outstanding messages, never read, as the
    // message may be freed already.
    if (t.tick != nullptr && !IsReplied(t.tick)) return;  // one tick at a time
    t.tick = SendIDCMP(active, IDCMP_INTUITICKS, 0, 0, nullptr);
    t.tickWindow = active;
}

}  // namespace

void HandleEvent(InputEvent* ie) {
    // Held for the whole event, so windows and gadgets stay put while they are looked at. It is
    // handed down by reference because VerifySize has to let it go for a while.
    std::unique_lock<std::recursive_mutex> lock(gfx::DisplayMutex());
    eventTimeValid = true;
    eventTime = {ie->ie_TimeStamp.Seconds, ie->ie_TimeStamp.Microseconds};
    switch (ie->ie_Class) {
        case IECLASS_RAWMOUSE:
            MouseEvent(ie, lock);
            break;
        case IECLASS_RAWKEY:
            KeyEvent(ie);
            break;
        case IECLASS_TIMER:
            TimerEvent();
            break;
        default:
            break;
    }
    eventTimeValid = false;
}

// With a window, drops what is kept about it before it goes. With null, checks whether the
// captured gadget is still in its window's list, as RemoveGList needs after unlinking.
void ForgetWindow(Window* w) {
    if (w != nullptr && t.window == w) EndCapture();
    if (w == nullptr && t.capture == Capture::Gadget) {
        bool still = false;
        for (Gadget* g = t.window->FirstGadget; g != nullptr; g = g->NextGadget) still = still || g == t.gadget;
        if (!still) EndCapture();
    }
    // A tick still out at this window must not hold back those of the next active window.
    if (w != nullptr && t.tickWindow == w) {
        t.tick = nullptr;
        t.tickWindow = nullptr;
    }
}

bool BlockedByRequester(const Window* w) {
    return w->ReqCount > 0;
}

// Starts a custom gadget for the program, without a press. It refuses while a capture is running,
// so the user's action is not cut off, and it returns TRUE only if the gadget stays active. From
// then on MouseEvent and KeyEvent feed it as if it had been clicked.
BOOL ActivateGadget(Gadget* g, Window* w, Requester* r) {
    if (g == nullptr || w == nullptr || !IsCustom(g) || (g->Flags & GFLG_DISABLED)) return FALSE;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (t.capture != Capture::None) return FALSE;
    GadgetInfo gi;
    FillGadgetInfo(&gi, w, r);
    LONG term = 0;
    gpInput in = InputMessage(GM_GOACTIVE, &gi, nullptr, &term, w, g);
    uintptr_t result = CallGadget(g, reinterpret_cast<Msg>(&in));
    if (result != GMR_MEACTIVE) return FALSE;
    t.capture = Capture::Gadget;
    t.window = w;
    t.gadget = g;
    return TRUE;
}

}  // namespace intui
