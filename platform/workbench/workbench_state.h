// The Workbench process's own state: the libraries it uses, its screen,
// the backdrop and drawer windows with their icons, the menus and the
// pointer's business. Only the Workbench's task touches it.
#pragma once

#include <string>
#include <vector>

#include "intuition/intuition_platform.h"
#include "platform/dos.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "workbench/app_objects.h"

namespace wb {

// One icon shown in a window.
struct IconSpot {
    enum Kind { Volume, Drawer, Tool, Project, App };
    Kind kind = Project;
    std::string label;
    std::string path;             // its DOS path (for App: none)
    AppIcon* appIcon = nullptr;   // App: the table's record (look it up again before use)
    DiskObject* icon = nullptr;   // the image; owned unless App
    LONG left = 0, top = 0;       // the image's corner in the window's inner area
    UWORD width = 0, height = 0;  // the image's size
    bool selected = false;
};

// A drawer window's scrollers in its right and bottom borders: a knob
// and two arrows for each direction.
struct Scrollers {
    Gadget* vertical = nullptr;
    Gadget* horizontal = nullptr;
    Gadget* arrows[4] = {};  // up, down, left, right
    Object* images[4] = {};
    int held = -1;  // the arrow held down, which repeats on the window's ticks
    int ticks = 0;  // ticks since it was pressed
};

// The backdrop, or a drawer window.
struct IconWindow {
    Window* window = nullptr;
    std::string path;  // the drawer's DOS path; empty for the backdrop
    std::string title;
    std::vector<IconSpot> spots;
    // The inner area shows the icons from this point of their plane on.
    LONG scrollX = 0, scrollY = 0;
    Scrollers scrollers;  // drawers only
    NotifyRequest notify{};
    bool notifying = false;
};

// A press of the select button on an icon, until it is let go.
struct Press {
    IconWindow* from = nullptr;   // NULL: no press
    LONG startX = 0, startY = 0;  // on the screen
    bool dragging = false;
    // The drop zone the pointer is in while dragging.
    AppWindow* zoneWindow = nullptr;
    AppWindowDropZone* zone = nullptr;
    // The last click, for double clicks.
    IconWindow* lastWindow = nullptr;
    std::string lastLabel;
    ULONG lastSeconds = 0, lastMicros = 0;
};

struct Workbench {
    IntuitionIFace* intuition = nullptr;
    GraphicsIFace* graphics = nullptr;
    GadToolsIFace* gadtools = nullptr;
    std::vector<Library*> bases;

    Screen* screen = nullptr;                // NULL while closed
    LONG closedWidth = 0, closedHeight = 0;  // its size when it closed
    APTR visualInfo = nullptr;
    IconWindow backdrop;
    std::vector<IconWindow*> drawers;
    std::vector<std::string> drawersToReopen;  // while the screen is closed
    BYTE drawerSignal = -1;                    // DOS tells of changes in open drawers with it
    Menu* menus = nullptr;
    std::vector<AppMenuItem*> toolsItems;  // in the Tools menu's order
    std::vector<std::string> toolsTexts;   // their texts, as the menus show them
    Press press;
};
Workbench& W();

// Where a drag or a drop ends: an AppIcon, a drop zone of an AppWindow, an
// AppWindow, or none of them.
struct DropTarget {
    AppIcon* appIcon = nullptr;
    AppWindow* appWindow = nullptr;
    AppWindowDropZone* zone = nullptr;
    WORD windowX = 0, windowY = 0;  // the position in the AppWindow
};
// The window under screen position x, y, or NULL.
Window* WindowUnder(LONG x, LONG y);
// The target under screen position x, y; ObjectsMutex held.
DropTarget TargetAt(LONG x, LONG y);
// Sends the drop to the target; FALSE when it takes none. ObjectsMutex held.
bool DropOn(const DropTarget& target, LONG screenX, LONG screenY, const std::vector<std::string>& paths);

// Icon windows (icon_window.cpp).
void LayoutIcons(IconWindow* iw);
// The size of the plane the icons take, margins included.
void IconsExtent(const IconWindow* iw, LONG* width, LONG* height);
void DrawIcons(IconWindow* iw);
// The spot under a position in the window (window coordinates); -1 for none.
LONG SpotAt(IconWindow* iw, LONG x, LONG y);
// The selected icons' pictures as they lie, to follow the pointer from
// screen position x, y.
intui::DragImage SelectedImage(IconWindow* iw, LONG x, LONG y);
// Whether an App spot's AppIcon is still in the table; ObjectsMutex held.
bool AppIconThere(const IconSpot& spot);
void FreeSpots(IconWindow* iw);
void ClearSelection();
// The selected icons of every window, as paths (AppIcons have none).
std::vector<std::string> SelectedPaths();

// The backdrop (backdrop.cpp).
bool OpenBackdrop();
void CloseBackdrop();
// The AppIcons and volumes again, after the table changed.
void ShowBackdrop();
IconSpot* AppIconSpot(const std::string& label);

// Drawer windows (drawer_window.cpp).
bool OpenDrawer(const std::string& path, const std::string& title);
void CloseDrawer(IconWindow* iw);
void CloseAllDrawers();
// Reads every open drawer again: DOS told of a change.
void RereadDrawers();

// Drawer windows' scrollers (drawer_scroll.cpp).
bool AddScrollers(IconWindow* iw);
void RemoveScrollers(IconWindow* iw);
// The scrollers show the icons' plane and the window's view of it again
// (after a layout or a new size); the view stays within the plane.
void UpdateScrollers(IconWindow* iw);
// Serves a message of the window's scrollers; FALSE when it is none.
bool ScrollerMessage(IconWindow* iw, const IntuiMessage* msg);

// Opening an icon (double click, Icons/Open).
void OpenIcon(IconWindow* iw, size_t spot);
// Icons/Snapshot of an AppIcon: its position into the DiskObject, and the
// message. FALSE when it offers no snapshot.
bool SnapshotAppIcon(AppIcon* icon, const IconSpot& spot);

// Menus (workbench_menus.cpp).
void BuildMenus();
void FreeMenus();
void MenuPicked(UWORD code);
// The Tools item `item` chosen: its message with the selected icons.
bool ChooseTool(AppMenuItem* item);

// Input (workbench_pointer.cpp).
void PointerMessage(IconWindow* iw, const IntuiMessage* msg);

// The screen (workbench_screen.cpp).
bool OpenWorkbenchWindows();
void CloseWorkbenchWindows();
void CallSetupHooks(LONG state);
bool CloseScreenNow(std::string* why);
bool OpenScreenNow(LONG width, LONG height, std::string* why);

}  // namespace wb
