// Windows: opening with their tags, closing, the stack order, activation,
// titles, moving and sizing with their IDCMP messages, and refresh.
//
// Design notes. A window is Open from OpenWindowTagList until CloseWindow.
// While open it is on its screen's list and has a layer; it may be active
// (WFLG_WINDOWACTIVE, at most one window of the machine) and it may carry
// damage (LAYERREFRESH). Every change of the stack or of a window's box
// ends in RefreshScreen, which redraws the frames and gadgets of damaged
// windows and sends them IDCMP_REFRESHWINDOW (or, with
// WFLG_NOCAREREFRESH, forgets the damage).
#include <algorithm>
#include <cstring>

#include "intuition/intuition_state.h"
#include "intuition/menu_strip.h"
#include "layers/layer_state.h"
#include "utility/tag_lists.h"

namespace intui {

namespace {

// Call it last, once the layers and the window's own fields agree: it redraws from them and may
// send messages. Windows whose layer has no damage are passed over.
void RefreshScreen(Screen* screen) {
    for (Window* w : WindowsFrontToBack(screen)) RefreshIfDamaged(w);
}

// The new window goes to the head of the screen's list. This list is not the stack order:
// WindowToFront and WindowToBack leave it alone, and WindowsFrontToBack reads the layers instead.
void LinkWindow(Window* w) {
    Screen* s = w->WScreen;
    w->NextWindow = s->FirstWindow;
    s->FirstWindow = w;
}

// Walking by the address of each link lets the first window be removed in the same way as a later
// one. A window that is not on the list changes nothing.
void UnlinkWindow(Window* w) {
    for (Window** p = &w->WScreen->FirstWindow; *p != nullptr; p = &(*p)->NextWindow) {
        if (*p == w) {
            *p = w->NextWindow;
            return;
        }
    }
}

// The first tag that gives a screen wins: the custom screen, then a public screen by pointer, then
// one by name. An unknown name gives null, and so a failed open, unless WA_PubScreenFallBack
// allows the default screen.
Screen* ScreenFromTags(const TagItem* tags) {
    if (auto* s = reinterpret_cast<Screen*>(utility::GetTagData(WA_CustomScreen, 0, tags))) return s;
    if (auto* s = reinterpret_cast<Screen*>(utility::GetTagData(WA_PubScreen, 0, tags))) return s;
    if (auto* name = reinterpret_cast<const char*>(utility::GetTagData(WA_PubScreenName, 0, tags))) {
        if (Screen* s = FindScreen(name)) return s;
        if (!utility::GetTagData(WA_PubScreenFallBack, FALSE, tags)) return nullptr;
    }
    return DefaultScreen();
}

// WA_Flags gives the starting set and the boolean tags then override it bit by bit. WA_CloseGadget
// with FALSE thus removes a WFLG_CLOSEGADGET from WA_Flags, while an absent tag leaves the bit as
// it was; this is why the loop looks for the tag item and not just its value.
ULONG FlagsFromTags(const TagItem* tags) {
    ULONG flags = static_cast<ULONG>(utility::GetTagData(WA_Flags, 0, tags));
    const struct {
        Tag tag;
        ULONG flag;
    } booleans[] = {{WA_SizeGadget, WFLG_SIZEGADGET},
                    {WA_DragBar, WFLG_DRAGBAR},
                    {WA_DepthGadget, WFLG_DEPTHGADGET},
                    {WA_CloseGadget, WFLG_CLOSEGADGET},
                    {WA_Backdrop, WFLG_BACKDROP},
                    {WA_ReportMouse, WFLG_REPORTMOUSE},
                    {WA_NoCareRefresh, WFLG_NOCAREREFRESH},
                    {WA_Borderless, WFLG_BORDERLESS},
                    {WA_Activate, WFLG_ACTIVATE},
                    {WA_RMBTrap, WFLG_RMBTRAP},
                    {WA_SimpleRefresh, WFLG_SIMPLE_REFRESH},
                    {WA_SizeBRight, WFLG_SIZEBRIGHT},
                    {WA_SizeBBottom, WFLG_SIZEBBOTTOM},
                    {WA_NewLookMenus, WFLG_NEWLOOKMENUS},
                    {WA_WBenchWindow, WFLG_WBENCHWINDOW}};
    for (const auto& b : booleans) {
        if (const TagItem* t = utility::FindTagItem(b.tag, tags)) flags = t->ti_Data ? flags | b.flag : flags & ~b.flag;
    }
    return flags;
}

}  // namespace

// Layers without a window are left out. The result is a copy, so a later change of the stack does
// not show in it.
std::vector<Window*> WindowsFrontToBack(Screen* screen) {
    std::vector<Window*> out;
    for (Layer* l : layers::StackFromTop(&screen->LayerInfo)) {
        if (l->Window != nullptr) out.push_back(static_cast<Window*>(l->Window));
    }
    return out;
}

// The right and bottom edges are exclusive: a window at 10 with a width of 100 covers x from 10 to
// 109. Where windows overlap, the frontmost wins because the search starts at the top.
Window* WindowAt(Screen* screen, LONG x, LONG y) {
    for (Window* w : WindowsFrontToBack(screen)) {
        if (x >= w->LeftEdge && x < w->LeftEdge + w->Width && y >= w->TopEdge && y < w->TopEdge + w->Height) return w;
    }
    return nullptr;
}

// The frame comes before the gadgets, because its fill would paint over those in the border. The
// system's part is thus drawn before the program is asked to redraw its own.
void RefreshIfDamaged(Window* w) {
    Layer* layer = w->WLayer;
    if (!(layer->Flags & LAYERREFRESH)) return;
    DrawWindowFrame(w);
    for (Gadget* g = w->FirstGadget; g != nullptr; g = g->NextGadget) RenderGadget(w, g, GREDRAW_REDRAW);
    if (w->Flags & WFLG_NOCAREREFRESH) {
        layers::EndUpdate(layer, true);
        return;
    }
    // The flag marks a refresh message as sent, so that more damage does not queue a second one.
    // EndRefresh clears it once the program reports its redraw complete.
    if (!(w->Flags & WFLG_WINDOWREFRESH)) {
        w->Flags |= WFLG_WINDOWREFRESH;
        SendIDCMP(w, IDCMP_REFRESHWINDOW, 0, 0, w);
    }
}

// Null leaves no window active, and naming the active window again does nothing. The flag must
// change before DrawWindowFrame, which takes its fill and text pens from it. Gadgets in the border
// are redrawn afterwards since the frame's fill covers them. The old window gets its message
// before the new one.
void SetActiveWindow(Window* w) {
    Window* old = M().activeWindow;
    if (old == w) return;
    M().activeWindow = w;
    if (old != nullptr) {
        old->Flags &= ~WFLG_WINDOWACTIVE;
        DrawWindowFrame(old);
        for (Gadget* g = old->FirstGadget; g != nullptr; g = g->NextGadget) {
            if (g->Activation & (GACT_TOPBORDER | GACT_LEFTBORDER | GACT_RIGHTBORDER | GACT_BOTTOMBORDER))
                RenderGadget(old, g, GREDRAW_REDRAW);
        }
        SendIDCMP(old, IDCMP_INACTIVEWINDOW, 0, 0, old);
    }
    if (w != nullptr) {
        w->Flags |= WFLG_WINDOWACTIVE;
        DrawWindowFrame(w);
        for (Gadget* g = w->FirstGadget; g != nullptr; g = g->NextGadget) {
            if (g->Activation & (GACT_TOPBORDER | GACT_LEFTBORDER | GACT_RIGHTBORDER | GACT_BOTTOMBORDER))
                RenderGadget(w, g, GREDRAW_REDRAW);
        }
        SendIDCMP(w, IDCMP_ACTIVEWINDOW, 0, 0, w);
    }
    // The screen's title bar shows the active window's screen title.
    for (Window* x : {old, w}) {
        // Both windows are visited because they may be on different screens: the old one's screen
        // then falls back to its default title, while the new one's takes the window's screen
        // title if it has one.
        if (x == nullptr) continue;
        Screen* s = x->WScreen;
        Window* active = M().activeWindow;
        s->Title = (active != nullptr && active->WScreen == s && active->ScreenTitle != nullptr) ? active->ScreenTitle
                                                                                                 : s->DefaultTitle;
        DrawScreenTitle(s);
    }
}

// Returns null when no screen is found, the size does not fit, or the layer or message port cannot
// be made. Each of these exits frees what exists by then. The window is linked to its screen only
// after the last step that can fail, so no failure has to unlink it.
Window* OpenWindowTagList(const TagItem* tags) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    Screen* screen = ScreenFromTags(tags);
    if (screen == nullptr) return nullptr;
    auto* w = new Window{};
    auto* state = new WindowState;
    w->priv = state;
    w->WScreen = screen;
    w->Flags = FlagsFromTags(tags);
    w->IDCMPFlags = static_cast<ULONG>(utility::GetTagData(WA_IDCMP, 0, tags));
    if (auto* title = reinterpret_cast<const char*>(utility::GetTagData(WA_Title, 0, tags))) {
        state->title = title;
        // The window's pointer leads into the string held by its state, so it must be set again
        // whenever that string is assigned, and it ends with the state.
        w->Title = const_cast<char*>(state->title.c_str());
    }
    if (auto* st = reinterpret_cast<const char*>(utility::GetTagData(WA_ScreenTitle, 0, tags))) {
        state->screenTitle = st;
        w->ScreenTitle = const_cast<char*>(state->screenTitle.c_str());
    }
    if (auto* zoom = reinterpret_cast<const WORD*>(utility::GetTagData(WA_Zoom, 0, tags))) {
        std::memcpy(state->zoom, zoom, sizeof(state->zoom));
        state->hasZoom = true;
        w->Flags |= WFLG_HASZOOM;
    }
    LONG left = static_cast<LONG>(utility::GetTagData(WA_Left, 0, tags));
    LONG top = static_cast<LONG>(utility::GetTagData(WA_Top, 0, tags));
    w->Width = 1;  // borders first, for the inner sizes
    // The flags and the title must be set by now, as they decide the border sizes. The inner sizes
    // computed here mean nothing yet; the second call, after the real box is known, sets them.
    ComputeBorders(w);
    // By default the window reaches to the screen's right edge: with WA_Left 40 on a screen 640
    // wide it gets 600. This uses the position before it is clamped, so a WA_Left of -10 would ask
    // for 650 and the open would fail.
    LONG width = static_cast<LONG>(utility::GetTagData(WA_Width, screen->Width - left, tags));
    LONG height = static_cast<LONG>(utility::GetTagData(WA_Height, screen->Height - top, tags));
    // An inner size takes precedence over the outer one, and the borders are added to it.
    if (const TagItem* t = utility::FindTagItem(WA_InnerWidth, tags))
        width = static_cast<LONG>(t->ti_Data) + w->BorderLeft + w->BorderRight;
    if (const TagItem* t = utility::FindTagItem(WA_InnerHeight, tags))
        height = static_cast<LONG>(t->ti_Data) + w->BorderTop + w->BorderBottom;
    // A box larger than the screen is refused, not shrunk. The test also keeps the upper bounds of
    // the clamps below from going negative, which std::clamp does not allow.
    if (width < 1 || height < 1 || width > screen->Width || height > screen->Height) {
        delete state;
        delete w;
        return nullptr;
    }
    left = std::clamp<LONG>(left, 0, screen->Width - width);
    top = std::clamp<LONG>(top, 0, screen->Height - height);
    w->LeftEdge = static_cast<WORD>(left);
    w->TopEdge = static_cast<WORD>(top);
    w->Width = static_cast<WORD>(width);
    w->Height = static_cast<WORD>(height);
    // An absent tag and a value of 0 both mean the opening size. A window opened without any
    // limits can therefore neither grow nor shrink through ChangeBox.
    auto limit = [&](Tag tag, LONG current) -> LONG {
        LONG v = static_cast<LONG>(utility::GetTagData(tag, static_cast<uintptr_t>(current), tags));
        return v == 0 ? current : v;
    };
    w->MinWidth = static_cast<WORD>(limit(WA_MinWidth, width));
    w->MinHeight = static_cast<WORD>(limit(WA_MinHeight, height));
    LONG maxW = limit(WA_MaxWidth, width), maxH = limit(WA_MaxHeight, height);
    // A negative maximum, such as -1, becomes the largest UWORD, which leaves the screen's size as
    // the bound in ChangeBox.
    w->MaxWidth = static_cast<UWORD>(maxW < 0 ? 0xFFFF : maxW);
    w->MaxHeight = static_cast<UWORD>(maxH < 0 ? 0xFFFF : maxH);
    // A zoom width of 0 stands for the opening width.
    if (state->hasZoom && state->zoom[2] == 0) state->zoom[2] = w->Width;
    Hook* backFill = reinterpret_cast<Hook*>(utility::GetTagData(WA_BackFill, 0, tags));
    LONG layerFlags = (w->Flags & WFLG_SIMPLE_REFRESH) ? LAYERSIMPLE : LAYERSMART;
    if (w->Flags & WFLG_BACKDROP) layerFlags |= LAYERBACKDROP;
    Layer* layer =
        layers::CreateLayer(&screen->LayerInfo, left, top, left + width - 1, top + height - 1, layerFlags, backFill);
    if (layer == nullptr) {
        delete state;
        delete w;
        return nullptr;
    }
    layer->Window = w;
    w->WLayer = layer;
    w->RPort = w->BorderRPort = layer->rp;
    gfx::SetFont(w->RPort, StateOf(screen)->font);
    w->IFont = StateOf(screen)->font;
    w->DetailPen = static_cast<UBYTE>(StateOf(screen)->pens[DETAILPEN]);
    w->BlockPen = static_cast<UBYTE>(StateOf(screen)->pens[BLOCKPEN]);
    w->RPort->FgPen = w->BlockPen;
    // A window without IDCMP flags gets no port here; ModifyIDCMP makes one when flags are first
    // asked for.
    if (w->IDCMPFlags != 0) {
        w->UserPort = IExec->CreateMsgPort();
        if (w->UserPort == nullptr) {
            layers::DeleteLayer(layer);
            delete state;
            delete w;
            return nullptr;
        }
    }
    w->WindowPort = ReplyPort();
    ComputeBorders(w);
    LinkWindow(w);
    DrawWindowFrame(w);
    if (auto* gadgets = reinterpret_cast<Gadget*>(utility::GetTagData(WA_Gadgets, 0, tags))) {
        w->FirstGadget = gadgets;
        for (Gadget* g = gadgets; g != nullptr; g = g->NextGadget) RenderGadget(w, g, GREDRAW_REDRAW);
    }
    if (utility::GetTagData(WA_BusyPointer, FALSE, tags)) {
        state->busyPointer = true;
        state->pointerDelay = utility::GetTagData(WA_PointerDelay, FALSE, tags) != 0;
        state->busySince = ClockNow();
    }
    RefreshScreen(screen);
    if (w->Flags & WFLG_ACTIVATE) {
        // This must be noted before SetActiveWindow replaces the active window. It is null if none
        // was active, and CloseWindow uses it to hand the activation back.
        state->activatedFrom = M().activeWindow;
        SetActiveWindow(w);
    }
    return w;
}

// Null is ignored. The order matters: the window leaves the shared state and its screen's list
// first, then its messages, port and layer go, and its memory last. The screen is kept in a local
// because it is still needed after the window is deleted.
void CloseWindow(Window* w) {
    if (w == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    ForgetWindow(w);
    EndMenusOf(w);
    Screen* screen = w->WScreen;
    bool wasActive = M().activeWindow == w;
    if (wasActive) {
        // The activation is cleared by hand and not through SetActiveWindow, so the closing window
        // is not redrawn and gets no IDCMP_INACTIVEWINDOW.
        M().activeWindow = nullptr;
        screen->Title = screen->DefaultTitle;
        DrawScreenTitle(screen);
    }
    UnlinkWindow(w);
    // Note: a window that opened active and closes gives the activation
    // back to the window it took it from (a requester to its program's
    // window), so that the keyboard goes on where it was.
    Window* back = StateOf(w)->activatedFrom;
    // The window to go back to may have closed or be null, so its pointer is only compared until
    // it is found on a screen's list. The same walk mends the chain: if A was active when B
    // opened, and B when C opened, closing B makes C give the activation back to A.
    bool backOpen = false;
    for (Screen* s : M().screens) {
        for (Window* x = s->FirstWindow; x != nullptr; x = x->NextWindow) {
            if (StateOf(x)->activatedFrom == w) StateOf(x)->activatedFrom = back;
            backOpen = backOpen || x == back;
        }
    }
    if (wasActive && backOpen) SetActiveWindow(back);
    // Messages are purged while the port still exists.
    PurgeMessages(w);
    if (w->UserPort != nullptr) IExec->DeleteMsgPort(w->UserPort);
    layers::DeleteLayer(w->WLayer);
    delete StateOf(w);
    delete w;
    // Removing the layer may have uncovered parts of other windows, which are redrawn now.
    RefreshScreen(screen);
}

// The size is limited before the position, because the room to move depends on it: on a screen 640
// wide, a window 200 wide asked to go to 500 stops at 440. A request that changes nothing after
// the limits sends no message.
void ChangeBox(Window* w, LONG left, LONG top, LONG width, LONG height) {
    Screen* s = w->WScreen;
    width = std::clamp<LONG>(width, std::max<LONG>(w->MinWidth, 1), std::min<LONG>(w->MaxWidth, s->Width));
    height = std::clamp<LONG>(height, std::max<LONG>(w->MinHeight, 1), std::min<LONG>(w->MaxHeight, s->Height));
    left = std::clamp<LONG>(left, 0, s->Width - width);
    top = std::clamp<LONG>(top, 0, s->Height - height);
    LONG dw = width - w->Width, dh = height - w->Height;
    if (left == w->LeftEdge && top == w->TopEdge && dw == 0 && dh == 0) return;
    // The old size and borders are kept because the lines below overwrite them, and the damage is
    // reckoned from them.
    WORD oldW = w->Width, oldH = w->Height, oldRight = w->BorderRight, oldBottom = w->BorderBottom;
    // The layer goes first, and if it refuses, the window's fields still describe the old box.
    if (!layers::MoveSizeLayer(w->WLayer, left - w->LeftEdge, top - w->TopEdge, dw, dh)) return;
    w->LeftEdge = static_cast<WORD>(left);
    w->TopEdge = static_cast<WORD>(top);
    w->Width = static_cast<WORD>(width);
    w->Height = static_cast<WORD>(height);
    ComputeBorders(w);
    if (dw != 0 || dh != 0) {
        // The old right and bottom borders now lie inside the window.
        if (dw > 0) {
            // With an old width of 100 and a right border of 18, columns 82 to 99 are damaged. The
            // strip ends at the smaller of the two heights, as it may not reach past the old frame
            // or the new window.
            layers::Damage(w->WLayer, {static_cast<WORD>(oldW - oldRight), 0, static_cast<WORD>(oldW - 1),
                                       static_cast<WORD>(std::min<LONG>(oldH, height) - 1)});
        }
        if (dh > 0) {
            layers::Damage(w->WLayer,
                           {0, static_cast<WORD>(oldH - oldBottom), static_cast<WORD>(std::min<LONG>(oldW, width) - 1),
                            static_cast<WORD>(oldH - 1)});
        }
        DrawWindowFrame(w);
        for (Gadget* g = w->FirstGadget; g != nullptr; g = g->NextGadget) RenderGadget(w, g, GREDRAW_REDRAW);
        SendIDCMP(w, IDCMP_NEWSIZE, 0, 0, w);
    }
    // A pure move sends this message alone; a change of size sends IDCMP_NEWSIZE before it.
    SendIDCMP(w, IDCMP_CHANGEWINDOW, 0, 0, w);
    RefreshScreen(s);
}

// Raising a window can uncover parts of it that were hidden, and the refresh redraws what the
// layers report as damaged.
void WindowToFront(Window* w) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    layers::UpfrontLayer(w->WLayer);
    RefreshScreen(w->WScreen);
}

void WindowToBack(Window* w) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    layers::BehindLayer(w->WLayer);
    RefreshScreen(w->WScreen);
}

// Swaps the current box with the stored one, so the next call goes back. A window at 10, 20 of 300
// by 100 with the zoom box -1, -1, 150, 50 shrinks in place, and the stored box becomes -1, -1,
// 300, 100. A negative position means to stay where the window is, and is kept through the swap.
void ZipWindow(Window* w) {
    WindowState* st = StateOf(w);
    if (!st->hasZoom) return;
    WORD other[4] = {w->LeftEdge, w->TopEdge, w->Width, w->Height};
    LONG left = st->zoom[0] < 0 ? w->LeftEdge : st->zoom[0];
    LONG top = st->zoom[1] < 0 ? w->TopEdge : st->zoom[1];
    // ChangeBox clamps to these minimums, so they are lowered for its call and put back straight
    // after.
    WORD minW = w->MinWidth, minH = w->MinHeight;
    // The zoom box is a size of its own, not bound by the limits.
    w->MinWidth = std::min<WORD>(minW, st->zoom[2]);
    w->MinHeight = std::min<WORD>(minH, st->zoom[3]);
    ChangeBox(w, left, top, st->zoom[2], st->zoom[3]);
    w->MinWidth = minW;
    w->MinHeight = minH;
    if (st->zoom[0] < 0) other[0] = -1;
    if (st->zoom[1] < 0) other[1] = -1;
    std::memcpy(st->zoom, other, sizeof(other));
    w->Flags ^= WFLG_ZOOMED;
}

// For either title, -1 leaves it as it is and null removes it. A string is copied into the
// window's state, so the caller need not keep its own.
void SetWindowTitles(Window* w, CONST_STRPTR title, CONST_STRPTR screenTitle) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    WindowState* st = StateOf(w);
    if (title != reinterpret_cast<CONST_STRPTR>(-1)) {
        st->title = title != nullptr ? title : "";
        w->Title = title != nullptr ? const_cast<char*>(st->title.c_str()) : nullptr;
        DrawWindowFrame(w);
        for (Gadget* g = w->FirstGadget; g != nullptr; g = g->NextGadget) {
            if (g->Activation & GACT_TOPBORDER) RenderGadget(w, g, GREDRAW_REDRAW);
        }
    }
    if (screenTitle != reinterpret_cast<CONST_STRPTR>(-1)) {
        st->screenTitle = screenTitle != nullptr ? screenTitle : "";
        w->ScreenTitle = screenTitle != nullptr ? const_cast<char*>(st->screenTitle.c_str()) : nullptr;
        // Only the active window's screen title is on show; for another window the new text waits
        // until SetActiveWindow picks it up.
        if (M().activeWindow == w) {
            w->WScreen->Title = w->ScreenTitle != nullptr ? w->ScreenTitle : w->WScreen->DefaultTitle;
            DrawScreenTitle(w->WScreen);
        }
    }
}

// The port lives as long as there are flags: it is made for the first ones, kept from one nonzero
// set to another, and deleted with its waiting messages at 0. If it cannot be made, the old flags
// stay in force.
BOOL ModifyIDCMP(Window* w, ULONG flags) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (flags != 0 && w->UserPort == nullptr) {
        w->UserPort = IExec->CreateMsgPort();
        if (w->UserPort == nullptr) return FALSE;
    }
    if (flags == 0 && w->UserPort != nullptr) {
        PurgeMessages(w);
        IExec->DeleteMsgPort(w->UserPort);
        w->UserPort = nullptr;
    }
    w->IDCMPFlags = flags;
    return TRUE;
}

// The lock covers just this call, not the program's drawing up to EndRefresh.
void BeginRefresh(Window* w) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    layers::BeginUpdate(w->WLayer);
}

// With complete at 0 the window still counts as being refreshed, so RefreshIfDamaged sends no new
// message in between.
void EndRefresh(Window* w, BOOL complete) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    layers::EndUpdate(w->WLayer, complete != 0);
    if (complete) w->Flags &= ~WFLG_WINDOWREFRESH;
}

}  // namespace intui
