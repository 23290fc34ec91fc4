// The pointer in the Workbench's windows: clicks select icons (with a
// shift key held, one more, or one less), a double click opens one, and
// a drag carries the selected icons of the window to a drop target, their
// pictures following the pointer.
//
// Design notes. A press on an icon starts a Press; moving the pointer
// more than kDragStart pixels with the button held makes it a drag, and
// the selected icons' pictures follow the pointer until it ends. While
// dragging, the drop zone under the pointer is tracked: leaving one calls
// its render hook with ADZMACTION_Leave, entering one with
// ADZMACTION_Enter. Letting go ends the press; a drag then leaves its
// zone and drops on the target under the pointer. AppIcons dragged onto
// the backdrop itself move there; every other drag onto no target leaves
// its icons where they were.
#include <algorithm>
#include <cstdlib>

#include "workbench/workbench_state.h"

namespace wb {

namespace {

const LONG kDragStart = 3;

bool ZoneThere(AppWindow* aw, AppWindowDropZone* zone) {
    if (aw == nullptr || zone == nullptr) return false;
    auto& windows = Objects().windows;
    if (std::find(windows.begin(), windows.end(), aw) == windows.end()) return false;
    return std::find(aw->zones.begin(), aw->zones.end(), zone) != aw->zones.end();
}

void CallZoneHook(AppWindow* aw, AppWindowDropZone* zone, LONG action) {
    if (zone->hook == nullptr) return;
    AppWindowDropZoneMsg msg{aw->window->RPort, ZoneBox(zone, aw->window), zone->id, zone->userData, action};
    CallHookFunction(zone->hook, aw, &msg);
}

// Leaves the zone the drag is in, if it is still there; ObjectsMutex held.
void LeaveZone(Press& p) {
    if (ZoneThere(p.zoneWindow, p.zone)) CallZoneHook(p.zoneWindow, p.zone, ADZMACTION_Leave);
    p.zoneWindow = nullptr;
    p.zone = nullptr;
}

void TrackZone(Press& p, LONG x, LONG y) {
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    DropTarget target = TargetAt(x, y);
    if (target.zone == p.zone && target.appWindow == p.zoneWindow && ZoneThere(p.zoneWindow, p.zone)) return;
    LeaveZone(p);
    if (target.zone != nullptr) {
        p.zoneWindow = target.appWindow;
        p.zone = target.zone;
        CallZoneHook(p.zoneWindow, p.zone, ADZMACTION_Enter);
    }
}

// The icons a drag carries: the selected ones of its window.
std::vector<std::string> Carried(const IconWindow* iw) {
    std::vector<std::string> paths;
    for (const IconSpot& spot : iw->spots) {
        if (spot.selected && spot.kind != IconSpot::App) paths.push_back(spot.path);
    }
    return paths;
}

void MoveAppIcons(IconWindow* iw, LONG dx, LONG dy) {
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    for (IconSpot& spot : iw->spots) {
        if (!spot.selected || spot.kind != IconSpot::App || !AppIconThere(spot)) continue;
        spot.left += dx;
        spot.top += dy;
        spot.appIcon->left = spot.left;
        spot.appIcon->top = spot.top;
    }
    DrawIcons(iw);
}

void EndDrag(Press& p, LONG x, LONG y) {
    IconWindow* from = p.from;
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    LeaveZone(p);
    DropTarget target = TargetAt(x, y);
    // An AppIcon let go over itself is moved, not dropped on.
    for (const IconSpot& spot : from->spots) {
        if (spot.selected && spot.kind == IconSpot::App && spot.appIcon == target.appIcon) target.appIcon = nullptr;
    }
    if (DropOn(target, x, y, Carried(from))) return;
    bool onBackdrop = target.appIcon == nullptr && target.appWindow == nullptr && W().backdrop.window != nullptr &&
                      WindowUnder(x, y) == W().backdrop.window;
    if (from == &W().backdrop && onBackdrop) MoveAppIcons(from, x - p.startX, y - p.startY);
}

void SelectDown(IconWindow* iw, const IntuiMessage* msg, LONG x, LONG y) {
    Press& p = W().press;
    LONG index = SpotAt(iw, msg->MouseX, msg->MouseY);
    bool shift = (msg->Qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)) != 0;
    if (index < 0) {
        if (!shift) ClearSelection();
        p.from = nullptr;
        p.lastWindow = nullptr;
        return;
    }
    IconSpot& spot = iw->spots[index];
    bool twice = p.lastWindow == iw && p.lastLabel == spot.label &&
                 W().intuition->DoubleClick(p.lastSeconds, p.lastMicros, msg->Seconds, msg->Micros);
    if (shift && spot.selected && !twice) {
        spot.selected = false;
        DrawIcons(iw);
        p.from = nullptr;
        p.lastWindow = nullptr;
        return;
    }
    if (!shift && !spot.selected) ClearSelection();
    spot.selected = true;
    DrawIcons(iw);
    if (twice) {
        p.from = nullptr;
        p.lastWindow = nullptr;
        OpenIcon(iw, static_cast<size_t>(index));
        return;
    }
    p.lastWindow = iw;
    p.lastLabel = spot.label;
    p.lastSeconds = msg->Seconds;
    p.lastMicros = msg->Micros;
    p.from = iw;
    p.startX = x;
    p.startY = y;
    p.dragging = false;
}

}  // namespace

void PointerMessage(IconWindow* iw, const IntuiMessage* msg) {
    Press& p = W().press;
    LONG x = iw->window->LeftEdge + msg->MouseX, y = iw->window->TopEdge + msg->MouseY;
    if (msg->Class == IDCMP_MOUSEMOVE) {
        if (p.from != iw) return;
        if (!p.dragging && std::abs(x - p.startX) + std::abs(y - p.startY) > kDragStart) {
            p.dragging = true;
            intui::ShowDragImage(iw->window->WScreen, SelectedImage(iw, p.startX, p.startY));
        }
        if (p.dragging) TrackZone(p, x, y);
        return;
    }
    if (msg->Code == SELECTDOWN) {
        SelectDown(iw, msg, x, y);
    } else if (msg->Code == SELECTUP && p.from != nullptr) {
        if (p.dragging) {
            intui::HideDragImage();
            // The pointer's position as the release left it, on the screen.
            EndDrag(p, x, y);
        }
        p.from = nullptr;
        p.dragging = false;
    }
}

}  // namespace wb
