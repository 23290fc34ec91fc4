// The message calls: GT_GetIMsg hands the window's messages on after
// GadTools has seen them (the wheel over a list view scrolls it), and the
// refresh calls redraw GadTools' imagery.
//
// Note: on the platform GT_GetIMsg also swallows the messages of a list
// view's inner gadgets; here a list view is one gadget and reports only
// its IDCMP_GADGETUP, so every message reaches the program.
#include "gadtools/gt_calls.h"

namespace gadtools {

namespace {

void RenderAll(Window* w) {
    for (Gadget* g = w->FirstGadget; g != nullptr; g = g->NextGadget) {
        if (FromGadget(g) != nullptr) intui::RenderGadget(w, g, GREDRAW_REDRAW);
    }
}

}  // namespace

IntuiMessage* GT_GetIMsg(MsgPort* port) {
    auto* msg = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(port));
    if (msg == nullptr) return nullptr;
    if (msg->Class == IDCMP_RAWKEY && (msg->Code == NM_WHEEL_UP || msg->Code == NM_WHEEL_DOWN) &&
        msg->IDCMPWindow != nullptr) {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        if (GTGadget* lv = ListViewAt(msg->IDCMPWindow, msg->MouseX, msg->MouseY))
            ScrollListView(lv, msg->Code == NM_WHEEL_UP ? -1 : 1, msg->IDCMPWindow);
    }
    return msg;
}

void GT_ReplyIMsg(IntuiMessage* msg) {
    if (msg != nullptr) IExec->ReplyMsg(&msg->ExecMessage);
}

void GT_RefreshWindow(Window* w, Requester*) {
    if (w == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    RenderAll(w);
}

void GT_BeginRefresh(Window* w) {
    if (w == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    intui::BeginRefresh(w);
    RenderAll(w);
}

void GT_EndRefresh(Window* w, BOOL complete) {
    if (w == nullptr) return;
    intui::EndRefresh(w, complete);
}

}  // namespace gadtools
