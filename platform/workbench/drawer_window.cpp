// Drawer windows: a window per open drawer or disk with an icon for each
// of its files and drawers (the ".info" files themselves are no icons,
// and neither are hidden host files, whose names begin with a dot).
// Opening a drawer that is open brings its window to the front. DOS
// tells of changes in an open drawer, made by the machine or on the host,
// and its window then shows the drawer as it is.
#include <algorithm>
#include <set>

#include "dos/dos_calls.h"
#include "workbench/icon_image.h"
#include "workbench/workbench_state.h"

namespace wb {

namespace {

const ULONG kIdcmp = IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_MENUPICK | IDCMP_CLOSEWINDOW | IDCMP_NEWSIZE |
                     IDCMP_GADGETDOWN | IDCMP_GADGETUP;
// Each window takes a signal of the Workbench's task.
const size_t kMaxDrawers = 10;
const LONG kLeft = 120;

bool EndsWith(const std::string& name, const std::string& end) {
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// `drawer` must not be empty, since back() is read. "SYS:" and "Tools" give "SYS:Tools";
// "SYS:Tools" and "Edit" give "SYS:Tools/Edit".
std::string Join(const std::string& drawer, const std::string& name) {
    return drawer.back() == ':' || drawer.back() == '/' ? drawer + name : drawer + "/" + name;
}

void ReadDrawer(IconWindow* iw) {
    BPTR lock = dos::calls::Lock(nullptr, iw->path.c_str(), SHARED_LOCK);
    if (lock == ZERO) return;
    FileInfoBlock fib;
    std::vector<IconSpot> spots;
    // If Examine fails the list stays empty, and the lock is still released below.
    if (dos::calls::Examine(nullptr, lock, &fib)) {
        while (dos::calls::ExNext(nullptr, lock, &fib)) {
            std::string name = fib.fib_FileName;
            if (name.empty() || name[0] == '.' || EndsWith(name, ".info")) continue;
            IconSpot spot;
            spot.label = name;
            spot.path = Join(iw->path, name);
            spot.icon = LoadIcon(spot.path, false);
            bool drawer = fib.fib_DirEntryType > 0;
            // The icon's own type counts first; without an icon the directory entry decides. A
            // directory stays a Drawer whatever its icon says, so a double click opens a window
            // for it.
            LONG type = spot.icon != nullptr ? spot.icon->do_Type : (drawer ? WBDRAWER : WBPROJECT);
            spot.kind = drawer || type == WBDRAWER ? IconSpot::Drawer
                        : type == WBTOOL           ? IconSpot::Tool
                                                   : IconSpot::Project;
            spots.push_back(spot);
        }
    }
    dos::calls::UnLock(nullptr, lock);
    std::sort(spots.begin(), spots.end(), [](const IconSpot& a, const IconSpot& b) { return a.label < b.label; });
    iw->spots = std::move(spots);
}

// The last part of the path: "SYS:Tools/" loses its slash and gives "Tools". A bare volume such as
// "SYS:" has nothing after the colon, so it gives "SYS".
std::string TitleOf(const std::string& path) {
    std::string title = path;
    if (title.size() > 1 && title.back() == '/') title.pop_back();
    size_t cut = title.find_last_of("/:");
    if (cut == std::string::npos || cut + 1 == title.size()) return title.substr(0, title.size() - 1);
    return title.substr(cut + 1);
}

// DOS signals the Workbench when the drawer changes; without it the
// window shows the drawer as it was when opened.
void Watch(IconWindow* iw) {
    if (W().drawerSignal < 0) return;
    iw->notify.nr_Name = iw->path.c_str();
    iw->notify.nr_Flags = NRF_SEND_SIGNAL;
    iw->notify.nr_stuff.nr_Signal.nr_Task = IExec->FindTask(nullptr);
    iw->notify.nr_stuff.nr_Signal.nr_SignalNum = static_cast<UBYTE>(W().drawerSignal);
    iw->notifying = dos::calls::StartNotify(nullptr, &iw->notify) != DOSFALSE;
}

void ShowDrawer(IconWindow* iw) {
    LayoutIcons(iw);
    UpdateScrollers(iw);
    DrawIcons(iw);
}

}  // namespace

bool OpenDrawer(const std::string& path, const std::string& title) {
    Workbench& w = W();
    for (IconWindow* iw : w.drawers) {
        if (iw->path == path) {
            w.intuition->WindowToFront(iw->window);
            return true;
        }
    }
    if (w.screen == nullptr || w.drawers.size() >= kMaxDrawers) return false;
    // Clear of the AppIcons down the backdrop's left edge, each window a
    // little further in.
    LONG offset = 24 * static_cast<LONG>(w.drawers.size() % 8);
    auto* iw = new IconWindow;
    iw->path = path;
    iw->title = title.empty() ? TitleOf(path) : title;
    iw->window = w.intuition->OpenWindowTags(
        WA_PubScreen, w.screen, WA_Left, kLeft + offset, WA_Top, w.screen->BarHeight + 20 + offset, WA_Width,
        std::min<LONG>(420, w.screen->Width - kLeft - offset), WA_Height, std::min<LONG>(260, w.screen->Height / 2),
        WA_Title, iw->title.c_str(), WA_DragBar, TRUE, WA_DepthGadget, TRUE, WA_CloseGadget, TRUE, WA_SizeGadget, TRUE,
        WA_MinWidth, 120, WA_MinHeight, 60, WA_MaxWidth, -1, WA_MaxHeight, -1, WA_ReportMouse, TRUE, WA_NewLookMenus,
        TRUE, WA_Activate, TRUE, WA_IDCMP, kIdcmp, WA_SizeBRight, TRUE, WA_SizeBBottom, TRUE, WA_Flags,
        WFLG_NOCAREREFRESH, TAG_DONE);
    if (iw->window == nullptr) {
        delete iw;
        return false;
    }
    if (w.menus != nullptr) w.intuition->SetMenuStrip(iw->window, w.menus);
    AddScrollers(iw);  // without them the window still shows what fits
    Watch(iw);
    ReadDrawer(iw);
    w.drawers.push_back(iw);
    ShowDrawer(iw);
    return true;
}

void CloseDrawer(IconWindow* iw) {
    Workbench& w = W();
    auto it = std::find(w.drawers.begin(), w.drawers.end(), iw);
    if (it == w.drawers.end()) return;
    w.drawers.erase(it);
    if (w.press.from == iw) {
        w.press = Press{};
        intui::HideDragImage();
    }
    if (w.press.lastWindow == iw) w.press.lastWindow = nullptr;
    if (iw->notifying) dos::calls::EndNotify(nullptr, &iw->notify);
    w.intuition->ClearMenuStrip(iw->window);
    RemoveScrollers(iw);
    w.intuition->CloseWindow(iw->window);
    FreeSpots(iw);
    delete iw;
}

// Each CloseDrawer erases its entry, which would upset an iterator over the list; taking the last
// one until none is left avoids that.
void CloseAllDrawers() {
    while (!W().drawers.empty()) CloseDrawer(W().drawers.back());
}

void RereadDrawers() {
    for (IconWindow* iw : W().drawers) {
        std::set<std::string> selected;
        for (const IconSpot& spot : iw->spots) {
            if (spot.selected) selected.insert(spot.label);
        }
        FreeSpots(iw);
        ReadDrawer(iw);
        for (IconSpot& spot : iw->spots) spot.selected = selected.count(spot.label) != 0;
        ShowDrawer(iw);
    }
}

}  // namespace wb
