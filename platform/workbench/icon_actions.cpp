// What icons do: opening one (a drawer or disk opens its window, an
// AppIcon tells its program, a tool or project starts its program), the
// AppIcon's Snapshot, and the targets of a drag with what a drop on each
// sends.
//
// A drop reaches only what takes drops: an AppIcon, an AppWindow's drop
// zone, or the AppWindow itself. Anywhere else no file changes; the icons
// stay where they were.
#include <algorithm>

#include "dos/dos_calls.h"
#include "intuition/intuition_platform.h"
#include "platform/icon.h"
#include "programs/machine_programs.h"
#include "workbench/app_message.h"
#include "workbench/workbench_state.h"

namespace wb {

namespace {

// A tool starts itself; a project starts its default tool with the
// project as its argument.
void StartIconProgram(const IconSpot& spot) {
    if (spot.kind == IconSpot::Tool) {
        StartWorkbenchProgram(ZERO, spot.path.c_str(), nullptr, 0);
        return;
    }
    if (spot.icon == nullptr || spot.icon->do_DefaultTool == nullptr || spot.icon->do_DefaultTool[0] == '\0') return;
    BPTR lock = dos::calls::Lock(nullptr, spot.path.c_str(), SHARED_LOCK);
    BPTR drawer = lock != ZERO ? dos::calls::ParentDir(nullptr, lock) : ZERO;
    if (lock != ZERO) dos::calls::UnLock(nullptr, lock);
    if (drawer == ZERO) return;
    std::string name = spot.label;
    WBArg project{drawer, name.data()};
    StartWorkbenchProgram(ZERO, spot.icon->do_DefaultTool, &project, 1);
    dos::calls::UnLock(nullptr, drawer);
}

bool Inside(const IBox& box, LONG x, LONG y) {
    return x >= box.Left && x < box.Left + box.Width && y >= box.Top && y < box.Top + box.Height;
}

}  // namespace

Window* WindowUnder(LONG x, LONG y) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    return W().screen != nullptr ? intui::WindowAt(W().screen, x, y) : nullptr;
}

void OpenIcon(IconWindow* iw, size_t index) {
    const IconSpot spot = iw->spots[index];  // opening may change the window's spots
    switch (spot.kind) {
        case IconSpot::Volume:
            OpenDrawer(spot.path, spot.label);
            break;
        case IconSpot::Drawer:
            OpenDrawer(spot.path, "");
            break;
        case IconSpot::App: {
            std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
            if (!AppIconThere(spot)) break;
            AppIcon* icon = spot.appIcon;
            SendAppMessage(icon->port, {AMTYPE_APPICON, icon->id, icon->userData, AMCLASSICON_Open, 0, 0}, {});
            break;
        }
        case IconSpot::Tool:
        case IconSpot::Project:
            StartIconProgram(spot);
            break;
    }
}

bool SnapshotAppIcon(AppIcon* icon, const IconSpot& spot) {
    if (!icon->supportsSnapshot) return false;
    if (icon->propagatePosition) {
        icon->diskObject->do_CurrentX = spot.left;
        icon->diskObject->do_CurrentY = spot.top;
    }
    return SendAppMessage(icon->port, {AMTYPE_APPICON, icon->id, icon->userData, AMCLASSICON_Snapshot, 0, 0}, {});
}

DropTarget TargetAt(LONG x, LONG y) {
    DropTarget target;
    Window* w = WindowUnder(x, y);
    if (w == nullptr) return target;
    WORD wx = static_cast<WORD>(x - w->LeftEdge), wy = static_cast<WORD>(y - w->TopEdge);
    if (w == W().backdrop.window) {
        LONG spot = SpotAt(&W().backdrop, wx, wy);
        if (spot >= 0 && W().backdrop.spots[spot].kind == IconSpot::App && AppIconThere(W().backdrop.spots[spot]))
            target.appIcon = W().backdrop.spots[spot].appIcon;
        return target;
    }
    AppWindow* aw = AppWindowOf(w);
    if (aw == nullptr) return target;
    target.appWindow = aw;
    target.windowX = wx;
    target.windowY = wy;
    for (AppWindowDropZone* zone : aw->zones) {
        if (Inside(ZoneBox(zone, w), wx, wy)) {
            target.zone = zone;
            break;
        }
    }
    return target;
}

bool DropOn(const DropTarget& target, LONG x, LONG y, const std::vector<std::string>& paths) {
    if (paths.empty()) return false;
    if (AppIcon* icon = target.appIcon) {
        return SendAppMessage(
            icon->port,
            {AMTYPE_APPICON, icon->id, icon->userData, AMCLASSICON_Open, static_cast<WORD>(x), static_cast<WORD>(y)},
            paths);
    }
    AppWindow* aw = target.appWindow;
    if (aw == nullptr) return false;
    if (AppWindowDropZone* zone = target.zone) {
        return SendAppMessage(
            aw->port, {AMTYPE_APPWINDOWZONE, zone->id, zone->userData, 0, target.windowX, target.windowY}, paths);
    }
    return SendAppMessage(aw->port, {AMTYPE_APPWINDOW, aw->id, aw->userData, 0, target.windowX, target.windowY}, paths);
}

}  // namespace wb
