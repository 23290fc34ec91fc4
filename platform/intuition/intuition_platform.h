// Intuition's calls for the platform's own libraries (GadTools, ASL,
// the Workbench, the display and the bridge): what they may do to screens,
// windows, gadgets and classes below the public interface, and what they
// may read of Intuition's state. Everything here runs under the display
// lock (gfx::DisplayMutex). Program code never sees it.
#pragma once

#include <vector>

#include "graphics/gfx.h"
#include "platform/host.h"
#include "platform/intuition.h"

namespace intui {

// state (intuition_platform.cpp)
// The screens, front to back.
const std::vector<Screen*>& ScreensFrontToBack();
// Puts the screen first in that order without redrawing: its host window
// came to the front.
void PutScreenFirst(Screen* screen);
Window* ActiveWindow();
// Closes every window and screen: the display ends.
void CloseAllScreens();
TextFont* ScreenFont(const Screen* screen);
DrawInfo* ScreenDrawInfo(const Screen* screen);
// Whether a program holds a lock on the public screen.
bool ScreenLocked(const Screen* screen);
// The red, green and blue of one of the screen's pens.
const UBYTE* ScreenColour(const Screen* screen, UBYTE pen);

// screens (screen.cpp)
// The colours every screen starts with: pens 0 to kStandardColours - 1,
// each as red, green and blue.
constexpr int kStandardColours = 8;
const UBYTE* StandardColour(int pen);
Screen* OpenPublicScreen(const char* name, UWORD width, UWORD height, UWORD flags);
void CloseScreen(Screen* screen);
Screen* DefaultScreen();
Screen* FindScreen(const char* name);
// The screen's picture as the viewer sees it: background and windows.
void ComposeScreen(Screen* screen, BitMap* target);

// window frame (window_frame.cpp)
struct SysBoxes {
    IBox close, depth, zoom, size, drag;
    bool hasClose, hasDepth, hasZoom, hasSize, hasDrag;
};
SysBoxes SystemBoxes(const Window* window);
void Bevel(RastPort* rp, const DrawInfo* dri, LONG x, LONG y, LONG w, LONG h, bool recessed);

// windows (window.cpp)
std::vector<Window*> WindowsFrontToBack(Screen* screen);
Window* WindowAt(Screen* screen, LONG x, LONG y);
// Moves and sizes the window, with IDCMP_NEWSIZE and IDCMP_REFRESHWINDOW
// as needed; the size is held within the window's limits.
void ChangeBox(Window* window, LONG left, LONG top, LONG width, LONG height);

// IDCMP (idcmp.cpp)
// Sends a message when the window asked for its class; returns it (NULL
// when none was sent).
IntuiMessage* SendIDCMP(Window* window, ULONG cls, UWORD code, UWORD qualifier, APTR address);
// Serves replies: frees each message that came back.
void CollectReplies();
void SetReplyPort(MsgPort* port);

// gadgets (gadgets.cpp)
void RenderGadget(Window* window, Gadget* gadget, LONG redraw);

// images (images.cpp)
void DrawImageState(RastPort* rp, Image* image, LONG left, LONG top, ULONG state, const DrawInfo* dri);

// BOOPSI (boopsi.cpp)
uintptr_t DoMethodA(APTR object, Msg msg);
uintptr_t DoSuperMethodA(IClass* cl, APTR object, Msg msg);
IClass* MakeClass(ClassID id, ClassID superId, const IClass* superPtr, ULONG instSize, ULONG flags);
bool FreeClass(IClass* cl);
APTR NewObjectA(IClass* cl, ClassID id, const TagItem* tags);
void DisposeObject(APTR object);
void BootClasses();      // the system's classes
void ShutdownClasses();  // frees them (and every class left)

// input (input_handler.cpp)
// The input task waits for the program's reply to IDCMP_SIZEVERIFY.
bool WaitingForVerify();
void HandleEvent(InputEvent* event);

// time (time.cpp)
bool DoubleClick(ULONG sSeconds, ULONG sMicros, ULONG cSeconds, ULONG cMicros);

// pointer (pointer.cpp)
bool PointerShownBusy(const Window* window);

// drag image (drag_image.cpp)
// A picture that follows the pointer over one screen, such as the icons
// the Workbench drags: each pixel whose mask is set shows its pen, and
// the pointer sits at hotX, hotY of the picture.
struct DragImage {
    UWORD width = 0, height = 0;
    std::vector<UBYTE> pens, mask;  // width × height, row by row
    LONG hotX = 0, hotY = 0;
};
// Shows the image over `screen` until HideDragImage; one at a time.
void ShowDragImage(Screen* screen, DragImage image);
void HideDragImage();

// The calls of the interface that other parts use too.
Window* OpenWindowTagList(const TagItem* tags);
void CloseWindow(Window* window);
void SetWindowTitles(Window* window, CONST_STRPTR title, CONST_STRPTR screenTitle);
void BeginRefresh(Window* window);
void EndRefresh(Window* window, BOOL complete);
UWORD AddGList(Window* window, Gadget* gadgets, ULONG position, LONG count);
UWORD RemoveGList(Window* window, Gadget* gadget, LONG count);
void RefreshGList(Gadget* gadgets, Window* window, Requester* requester, LONG count);
void InitRequester(Requester* requester);
BOOL Request(Requester* requester, Window* window);
void EndRequest(Requester* requester, Window* window);
void SetWindowPointerA(Window* window, const TagItem* tags);
bool ClassExists(IClass* cl);

}  // namespace intui
