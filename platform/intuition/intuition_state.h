// Intuition's inside: the state of screens and windows behind their
// public records, and the functions its parts share. Everything here runs
// under the display lock (gfx::DisplayMutex).
#pragma once

#include <string>
#include <vector>

#include "graphics/gfx.h"
#include "platform/host.h"
#include "platform/intuition.h"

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
    bool verifyPending = false;  // an IDCMP_SIZEVERIFY is out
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
};
Machine& M();

// screens (screen.cpp)
// The colours every screen starts with: pens 0 to kStandardColours - 1,
// each as red, green and blue.
constexpr int kStandardColours = 8;
const UBYTE* StandardColour(int pen);
Screen* OpenPublicScreen(const char* name, UWORD width, UWORD height, UWORD flags);
void CloseScreen(Screen* screen);
Screen* DefaultScreen();
Screen* FindScreen(const char* name);
void DrawScreenTitle(Screen* screen);
// The screen's picture as the viewer sees it: background and windows.
void ComposeScreen(Screen* screen, BitMap* target);

// window frame (window_frame.cpp)
struct SysBoxes {
    IBox close, depth, zoom, size, drag;
    bool hasClose, hasDepth, hasZoom, hasSize, hasDrag;
};
void ComputeBorders(Window* window);
SysBoxes SystemBoxes(const Window* window);
void DrawWindowFrame(Window* window);
UWORD SysImageWidth(const Screen* screen, ULONG which);
UWORD SysImageHeight(const Screen* screen, ULONG which);
void DrawSysImage(RastPort* rp, const DrawInfo* dri, ULONG which, LONG x, LONG y, LONG w, LONG h, bool selected);
void Bevel(RastPort* rp, const DrawInfo* dri, LONG x, LONG y, LONG w, LONG h, bool recessed);

// windows (window.cpp)
std::vector<Window*> WindowsFrontToBack(Screen* screen);
Window* WindowAt(Screen* screen, LONG x, LONG y);
void SetActiveWindow(Window* window);
// Moves and sizes the window, with IDCMP_NEWSIZE and IDCMP_REFRESHWINDOW
// as needed; the size is held within the window's limits.
void ChangeBox(Window* window, LONG left, LONG top, LONG width, LONG height);
void RefreshIfDamaged(Window* window);

// IDCMP (idcmp.cpp)
// Sends a message when the window asked for its class; returns it (NULL
// when none was sent).
IntuiMessage* SendIDCMP(Window* window, ULONG cls, UWORD code, UWORD qualifier, APTR address);
// Frees every message of the window still queued at its port.
void PurgeMessages(Window* window);
// Serves replies: frees each message that came back.
void CollectReplies();
bool IsReplied(IntuiMessage* msg);
MsgPort* ReplyPort();
void SetReplyPort(MsgPort* port);

// gadgets (gadgets.cpp)
IBox GadgetBox(const Window* window, const Gadget* gadget);
void FillGadgetInfo(GadgetInfo* gi, Window* window, Requester* requester);
void RenderGadget(Window* window, Gadget* gadget, LONG redraw);
uintptr_t CallGadget(Gadget* gadget, Msg msg);
bool IsCustom(const Gadget* gadget);

// images (images.cpp)
void DrawImageState(RastPort* rp, Image* image, LONG left, LONG top, ULONG state, const DrawInfo* dri);

// BOOPSI (boopsi.cpp)
uintptr_t DoMethodA(APTR object, Msg msg);
uintptr_t DoSuperMethodA(IClass* cl, APTR object, Msg msg);
IClass* MakeClass(ClassID id, ClassID superId, const IClass* superPtr, ULONG instSize, ULONG flags);
void AddClass(IClass* cl);
void RemoveClass(IClass* cl);
bool FreeClass(IClass* cl);
APTR NewObjectA(IClass* cl, ClassID id, const TagItem* tags);
void DisposeObject(APTR object);
ULONG GetAttr(ULONG attr, APTR object, ULONG* storage);
ULONG SetAttrsA(APTR object, const TagItem* tags);
void BootClasses();      // the system's classes
void ShutdownClasses();  // frees them (and every class left)

// input (input_handler.cpp)
// The input task waits for the program's reply to IDCMP_SIZEVERIFY.
bool WaitingForVerify();
void HandleEvent(InputEvent* event);
void ForgetWindow(Window* window);  // the window closes: drop any capture of it
bool BlockedByRequester(const Window* window);

// time (time.cpp)
void CurrentTime(ULONG* seconds, ULONG* micros);
bool DoubleClick(ULONG sSeconds, ULONG sMicros, ULONG cSeconds, ULONG cMicros);

// pointer (pointer.cpp)
bool PointerShownBusy(const Window* window);

// The calls of the interface that other parts use too.
Window* OpenWindowTagList(const TagItem* tags);
void CloseWindow(Window* window);
void WindowToFront(Window* window);
void WindowToBack(Window* window);
void ZipWindow(Window* window);
void SetWindowTitles(Window* window, CONST_STRPTR title, CONST_STRPTR screenTitle);
BOOL ModifyIDCMP(Window* window, ULONG flags);
void BeginRefresh(Window* window);
void EndRefresh(Window* window, BOOL complete);
UWORD AddGList(Window* window, Gadget* gadgets, ULONG position, LONG count);
UWORD RemoveGList(Window* window, Gadget* gadget, LONG count);
void RefreshGList(Gadget* gadgets, Window* window, Requester* requester, LONG count);
void SetGadgetDisabled(Gadget* gadget, Window* window, bool disabled);
ULONG SetGadgetAttrsA(Gadget* gadget, Window* window, Requester* requester, const TagItem* tags);
BOOL ActivateGadget(Gadget* gadget, Window* window, Requester* requester);
RastPort* ObtainGIRPort(GadgetInfo* gi);
void ReleaseGIRPort(RastPort* rp);
void PrintIText(RastPort* rp, const IntuiText* text, LONG left, LONG top);
void InitRequester(Requester* requester);
BOOL Request(Requester* requester, Window* window);
void EndRequest(Requester* requester, Window* window);
void SetWindowPointerA(Window* window, const TagItem* tags);
IClass* MakeTitleBarImageClass();
bool ClassExists(IClass* cl);

}  // namespace intui
