// The table of AppIcons, Tools items, AppWindows and hooks; see
// app_objects.h.
#include "workbench/app_objects.h"

#include <algorithm>

namespace wb {

std::recursive_mutex& ObjectsMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

AppObjects& Objects() {
    static AppObjects objects;
    return objects;
}

// A zone at Left 40 with width 0 in a window 300 wide comes out 260 wide. A size that was given is
// returned as it is, even if it passes the window's edge.
IBox ZoneBox(const AppWindowDropZone* zone, const Window* window) {
    IBox box = zone->box;
    if (box.Width == 0) box.Width = static_cast<WORD>(window->Width - box.Left);
    if (box.Height == 0) box.Height = static_cast<WORD>(window->Height - box.Top);
    return box;
}

// If a window was added twice, the AppWindow added first is found.
AppWindow* AppWindowOf(const Window* window) {
    for (AppWindow* aw : Objects().windows) {
        if (aw->window == window) return aw;
    }
    return nullptr;
}

void ClearObjects() {
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    AppObjects& o = Objects();
    for (AppIcon* icon : o.icons) delete icon;
    for (AppMenuItem* item : o.menuItems) delete item;
    for (AppWindow* aw : o.windows) {
        for (AppWindowDropZone* zone : aw->zones) delete zone;
        delete aw;
    }
    // The set-up hooks are only forgotten here, not deleted, since the programs own them.
    o = AppObjects{};
}

}  // namespace wb
