// The objects programs add through workbench.library: AppIcons, Tools menu
// items, AppWindows with their drop zones, and set-up/clean-up hooks. They
// live in one table that any task may change (the library's calls run in
// the caller's task) and the Workbench process reads.
//
// Design notes. Every access holds ObjectsMutex(), a recursive mutex. The
// Workbench holds it while it calls a drop zone's render hook, so a
// program that removes the zone or its AppWindow waits until the hook has
// drawn and the window it draws into is still open meanwhile. The
// set-up/clean-up hooks are called without it: the program they belong to
// may close windows (and remove their AppWindows) while the hook waits.
// A change that the Workbench shows (an AppIcon, a Tools item) raises
// its "changed" flag; the Workbench redraws in its own task.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/workbench.h"

struct AppIcon {
    ULONG id;
    uintptr_t userData;
    std::string label;
    MsgPort* port;
    DiskObject* diskObject;  // the program's; the image, and the position on a snapshot
    bool supportsSnapshot;
    bool propagatePosition;
    bool placed;     // the Workbench has given it a place:
    LONG left, top;  // its image's top left corner in the backdrop
};

struct AppMenuItem {
    ULONG id;
    uintptr_t userData;
    std::string text;
    MsgPort* port;
};

struct AppWindowDropZone {
    ULONG id;
    uintptr_t userData;
    IBox box;    // in window coordinates; a width or height of 0 reaches the window's edge
    Hook* hook;  // the render hook, or NULL
};

struct AppWindow {
    ULONG id;
    uintptr_t userData;
    Window* window;
    MsgPort* port;
    std::vector<AppWindowDropZone*> zones;
};

namespace wb {

std::recursive_mutex& ObjectsMutex();

// The table; read and changed with ObjectsMutex held. Newest last.
struct AppObjects {
    std::vector<AppIcon*> icons;
    std::vector<AppMenuItem*> menuItems;
    std::vector<AppWindow*> windows;
    std::vector<Hook*> setupHooks;
};
AppObjects& Objects();

// The zone's box for the window's size now.
IBox ZoneBox(const AppWindowDropZone* zone, const Window* window);

// The AppWindow of `window`, or NULL; ObjectsMutex held.
AppWindow* AppWindowOf(const Window* window);

// Frees everything left at the machine's shutdown.
void ClearObjects();

}  // namespace wb
