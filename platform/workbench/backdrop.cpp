// The backdrop: a borderless window behind all others that covers the
// Workbench screen below its title bar, with the disks of the machine's
// volumes and every AppIcon with its label.
#include "workbench/icon_image.h"
#include "workbench/volumes.h"
#include "workbench/workbench_state.h"

namespace wb {

namespace {

const ULONG kIdcmp = IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_MENUPICK;

// The volumes' spots, kept while the backdrop is open.
std::vector<IconSpot> volumes;

}  // namespace

bool OpenBackdrop() {
    Workbench& w = W();
    Screen* s = w.screen;
    LONG top = s->BarHeight + 1;
    w.backdrop.window =
        w.intuition->OpenWindowTags(WA_PubScreen, s, WA_Left, 0, WA_Top, top, WA_Width, s->Width, WA_Height,
                                    s->Height - top, WA_Backdrop, TRUE, WA_Borderless, TRUE, WA_ReportMouse, TRUE,
                                    WA_NewLookMenus, TRUE, WA_IDCMP, kIdcmp, WA_Flags, WFLG_NOCAREREFRESH, TAG_DONE);
    if (w.backdrop.window == nullptr) return false;
    w.backdrop.path.clear();
    OpenIcons();
    for (const Volume& volume : MountVolumes()) {
        IconSpot spot;
        spot.kind = IconSpot::Volume;
        spot.label = volume.label;
        spot.path = volume.path;
        spot.icon = LoadIcon(volume.path, true);
        volumes.push_back(spot);
    }
    ShowBackdrop();
    return true;
}

void CloseBackdrop() {
    Workbench& w = W();
    if (w.backdrop.window == nullptr) return;
    for (IconSpot& spot : volumes) FreeIcon(spot.icon);
    volumes.clear();
    w.backdrop.spots.clear();  // the volumes' icons are freed above, the AppIcons' are their programs'
    w.intuition->CloseWindow(w.backdrop.window);
    w.backdrop.window = nullptr;
    CloseIcons();
}

void ShowBackdrop() {
    IconWindow& b = W().backdrop;
    if (b.window == nullptr) return;
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    std::vector<IconSpot> old = std::move(b.spots);
    auto wasSelected = [&old](const IconSpot& spot) {
        for (const IconSpot& o : old) {
            if (o.kind == spot.kind && o.appIcon == spot.appIcon && o.path == spot.path) return o.selected;
        }
        return false;
    };
    b.spots.clear();
    for (IconSpot spot : volumes) {
        spot.selected = wasSelected(spot);
        b.spots.push_back(spot);
    }
    for (AppIcon* icon : Objects().icons) {
        IconSpot spot;
        spot.kind = IconSpot::App;
        spot.label = icon->label;
        spot.appIcon = icon;
        spot.icon = icon->diskObject;
        spot.selected = wasSelected(spot);
        b.spots.push_back(spot);
    }
    LayoutIcons(&b);
    DrawIcons(&b);
}

IconSpot* AppIconSpot(const std::string& label) {
    for (IconSpot& spot : W().backdrop.spots) {
        if (spot.kind == IconSpot::App && spot.label == label && AppIconThere(spot)) return &spot;
    }
    return nullptr;
}

}  // namespace wb
