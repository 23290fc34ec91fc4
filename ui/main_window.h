// The main window: its state while open and what lasts while it is closed,
// and the calls that open, lay out, resize, draw and close it.
//
// Design notes. The window is Closed (mainWindow NULL, every handle NULL,
// windowSignal 0) or Open (the screen locked, visual and draw info, the
// gadgets, the menu strip and the window itself). OpenMainWindow moves
// Closed -> Open; opening an open window brings it to the front.
// CloseMainWindow moves any state -> Closed and releases each handle that
// exists, so it also cleans up an opening that failed half-way. Lasting
// across Closed: windowLeft/windowTop/windowHeight (core/settings.h),
// listHeight, focusIndex, windowIconified, rememberedDrawer, the selection
// and the gauge's data.
#pragma once

#include "core/settings.h"
#include "platform/asl.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"

struct AppWindow;  // workbench.library's handle of a registered window

// The fixed slots of windowGadgets; the order is the keyboard focus order.
enum WindowGadgetSlot {
    GAD_JOBLIST = 0,  // jobListView
    GAD_STATE = 1,    // stateCycle
    GAD_STOP = 2,     // stopButton
    GAD_REMOVE = 3,   // removeButton
    GAD_UP = 4,       // upButton
    GAD_DOWN = 5,     // downButton
    GAD_GAUGE = 6,    // statusGauge
    GAD_COUNT = 7
};

#define REMEMBERED_DRAWER_SIZE 256

// The window's state. Every variable below belongs to the main task: it
// alone writes them, in the file named at each block, and reads them,
// except where a line names another reader. The list view's row hook
// (job_row.cpp) reads the metrics and column widths also on the input
// task, for a scroll or a click, under the display lock; the layout
// changes them only while the list view is detached or freed. Other
// tasks learn whether the window is open through MainWindowShown and
// MainWindowAwaitsScreen alone.

// Open or closed: main_window.cpp (OpenMainWindow, CloseMainWindow).
extern struct Window* mainWindow;    // the open window, or NULL: the window is open exactly when set
extern ULONG windowSignal;           // mainWindow's port signal; 0 while closed
extern struct AppWindow* appWindow;  // the window registered for drops, or NULL
extern char windowTitle[80];
extern WORD zoomBox[4];  // left, top, width, height of the zoomed window

// Whether the window is open, for a reader on another task (the Workbench
// hook on Workbench's task): OpenMainWindow and CloseMainWindow publish
// it as they set mainWindow, which only the main task reads.
BOOL MainWindowShown();
// Whether the latest opening failed for want of room on the screen: the
// Workbench hook then opens the window again when the screen comes back,
// whatever it was at the closing. Read from any task, like MainWindowShown.
BOOL MainWindowAwaitsScreen();

// The screen and its handles, held while open: main_window.cpp.
extern struct Screen* windowScreen;
extern APTR visualInfo;
extern struct DrawInfo* drawInfo;

// The layout: window_layout.cpp (LayoutMainWindow, ResizeMainWindow).
extern struct TextFont* windowFont;  // the screen font, or the default font after the fallback
extern struct TextAttr gadgetTextAttr;
extern struct RastPort measurePort;  // windowFont set; every width of the layout is measured here
extern struct Gadget* gadgetList;
extern struct Gadget* windowGadgets[GAD_COUNT];
#define jobListView (windowGadgets[GAD_JOBLIST])
#define stateCycle (windowGadgets[GAD_STATE])
#define stopButton (windowGadgets[GAD_STOP])
#define removeButton (windowGadgets[GAD_REMOVE])
#define upButton (windowGadgets[GAD_UP])
#define downButton (windowGadgets[GAD_DOWN])
#define statusGauge (windowGadgets[GAD_GAUGE])

// Metrics of the latest layout: window_layout.cpp; the row hook reads them.
extern UWORD charWidth, fontHeight, titleFontHeight, hSpace, vSpace, buttonHeight, scrollerWidth, sizeImageHeight;
extern UWORD nameWidth, copiesWidth, sizeWidth, dateWidth;
// Where the job list sits, for the decoration and the click rule.
extern LONG listLeft, listTop, listWidth;

// windowLeft, windowTop and windowHeight are the settings' (WX, WY, WH).
// The sizes: window_layout.cpp.
extern LONG windowWidth;
extern LONG listHeight;      // lasting; 0: derived from windowHeight
extern LONG previousHeight;  // the height before the latest size change
// Detached while the user drags the size gadget: window_events.cpp and
// window_layout.cpp.
extern WORD gadgetsDetached;

// The keyboard: shortcutKeys taken from the catalog at each opening
// (main_window.cpp), the focus and the held button moved by window_keys.cpp.
extern char shortcutKeys[4];  // Remove, Stop, Down, Up; 0: no key
extern LONG focusIndex;       // lasting; 1..5
// The button drawn pressed by its key (the window events' own), cleared
// whenever the window closes.
extern struct Gadget* heldGadget;

// Iconified: window_events.cpp sets it, OpenMainWindow clears it; the
// AppIcon's rule (workbench/) reads it. Lasting.
extern WORD windowIconified;

// The menu strip of the open window (built by BuildMenus, menus.cpp), or
// NULL.
extern struct Menu* menuStrip;
// The requesters' resources the window holds while it is open:
// main_window.cpp; the busy requester is shown by requesters.cpp.
extern struct FileRequester* fileRequester;
extern struct Requester busyRequester;
// The file requester's drawer as the window last closed: main_window.cpp;
// lasting.
extern char rememberedDrawer[REMEMBERED_DRAWER_SIZE];

// Opens the window, or brings the open one to the front. Failures are
// told to the user; the program goes on without window.
void OpenMainWindow();
// Closes the window and releases everything it holds; safe when closed.
void CloseMainWindow();
// Metrics and gadgets; FALSE when the window cannot be laid out (then
// everything is released as by CloseMainWindow).
BOOL LayoutMainWindow();
// IDCMP_NEWSIZE: the job list takes the height difference.
void ResizeMainWindow();
// Column titles, separator and focus frame.
void DrawWindowDecor();
// The focus frame around windowGadgets[focusIndex], drawn or erased.
void DrawFocusFrame(BOOL shown);
// TextLength of `text` on measurePort.
UWORD TextWidth(CONST_STRPTR text);
// How many characters of `text` fit in width × height on `rp`.
ULONG FitText(struct RastPort* rp, CONST_STRPTR text, ULONG width, ULONG height);

// Puts the window's normal title back after a temporary one.
void ShowWindowTitle();
