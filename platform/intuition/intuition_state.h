// Intuition's inside: the state of screens and windows behind their
// public records, and the functions only its own parts share (the rest of
// the platform has intuition_platform.h). Everything here runs under the
// display lock (gfx::DisplayMutex).
#pragma once

#include <string>
#include <vector>

#include "intuition/intuition_platform.h"

namespace intui {

struct ScreenState {
    std::string name;  // public name
    int locks = 0;
    UWORD pens[NUMDRIPENS];
    DrawInfo drawInfo{};
    TextFont* font = nullptr;
    UBYTE palette[256][3];
    std::string title;
};

struct WindowState {
    std::string title;
    std::string screenTitle;
    WORD zoom[4] = {-1, -1, 0, 0};  // the other size of the zoom gadget
    bool hasZoom = false;
    bool busyPointer = false;
    bool pointerDelay = false;
    PlatformTime busySince{0, 0};
    ULONG outstandingTicks = 0;
    bool verifyPending = false;       // an IDCMP_SIZEVERIFY is out
    Window* activatedFrom = nullptr;  // the window active before this one opened active, or none
};

inline ScreenState* StateOf(const Screen* s) {
    return static_cast<ScreenState*>(s->priv);
}
inline WindowState* StateOf(const Window* w) {
    return static_cast<WindowState*>(w->priv);
}

// The machine-wide state (screens front to back, the active window).
struct Machine {
    std::vector<Screen*> screens;
    Window* activeWindow = nullptr;
    ULONG doubleClickMicros = 500000;
    ULONG pointerDelayMicros = 500000;
    // While a window is dragged or sized: the box it will take on release,
    // shown as an outline over its screen.
    Screen* outlineScreen = nullptr;
    IBox outline{};
    // The picture that follows the pointer (drag_image.cpp), over this screen.
    Screen* dragScreen = nullptr;
    DragImage dragImage;
};
Machine& M();

// screens (screen.cpp)
void DrawScreenTitle(Screen* screen);

// drag image (drag_image.cpp)
// Composes the drag image at the pointer, when it is over this screen.
void DrawDragImage(const Screen* screen, BitMap* target);
// The pointer moved: the image must be composed again.
void DragImageMoved();

// window frame (window_frame.cpp)
void ComputeBorders(Window* window);
void DrawWindowFrame(Window* window);
// The frame and the gadgets that lie in it.
void RefreshFrame(Window* window);
UWORD SysImageWidth(const Screen* screen, ULONG which);
UWORD SysImageHeight(const Screen* screen, ULONG which);
void DrawSysImage(RastPort* rp, const DrawInfo* dri, ULONG which, LONG x, LONG y, LONG w, LONG h, bool selected);

// windows (window.cpp)
void SetActiveWindow(Window* window);
// The box a window takes when asked for this one: within its limits and the screen.
IBox FittedBox(const Window* window, LONG left, LONG top, LONG width, LONG height);
void RefreshIfDamaged(Window* window);

// IDCMP (idcmp.cpp)
// Frees every message of the window still queued at its port.
void PurgeMessages(Window* window);
bool IsReplied(IntuiMessage* msg);
MsgPort* ReplyPort();

// gadgets (gadgets.cpp)
IBox GadgetBox(const Window* window, const Gadget* gadget);
void FillGadgetInfo(GadgetInfo* gi, Window* window, Requester* requester);
uintptr_t CallGadget(Gadget* gadget, Msg msg);
bool IsCustom(const Gadget* gadget);
bool InBorder(const Gadget* gadget);

// system classes (system_classes.cpp, prop_class.cpp)
// A gadget's box in the domain of its GadgetInfo.
IBox GadgetBoxIn(const Gadget* gadget, const GadgetInfo* gi);
// Renders the gadget again through the GadgetInfo's rastport.
void RedrawGadget(APTR object, GadgetInfo* gi);
ULONG PropDataSize();
uintptr_t PropDispatcher(Hook* hook, APTR object, APTR message);

// BOOPSI (boopsi.cpp)
void AddClass(IClass* cl);
void RemoveClass(IClass* cl);
ULONG GetAttr(ULONG attr, APTR object, ULONG* storage);
ULONG SetAttrsA(APTR object, const TagItem* tags);

// input (input_handler.cpp)
void ForgetWindow(Window* window);  // the window closes: drop any capture of it
bool BlockedByRequester(const Window* window);

// time (time.cpp)
void CurrentTime(ULONG* seconds, ULONG* micros);

// The calls of the interface that other parts use too.
void WindowToFront(Window* window);
void WindowToBack(Window* window);
void ZipWindow(Window* window);
BOOL ModifyIDCMP(Window* window, ULONG flags);
void SetGadgetDisabled(Gadget* gadget, Window* window, bool disabled);
ULONG SetGadgetAttrsA(Gadget* gadget, Window* window, Requester* requester, const TagItem* tags);
BOOL ActivateGadget(Gadget* gadget, Window* window, Requester* requester);
RastPort* ObtainGIRPort(GadgetInfo* gi);
void ReleaseGIRPort(RastPort* rp);
void PrintIText(RastPort* rp, const IntuiText* text, LONG left, LONG top);
IClass* MakeTitleBarImageClass();

}  // namespace intui
