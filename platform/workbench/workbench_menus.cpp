// The Workbench's menus, on the backdrop and every drawer window:
// Workbench (About...), Icons (Open, Snapshot) and, while programs have
// added items, Tools with them in the order they came.
#include <algorithm>

#include "workbench/app_message.h"
#include "workbench/workbench_state.h"

namespace wb {

namespace {

// Builds one menu strip from fixed entries plus a copy of the list of Tools items, and sets it on
// the backdrop and the drawer windows alike. Each entry carries a number as its user data;
// MenuPicked reads it back and runs the matching action. Numbers from 100 up index the copied
// list, so 102 means toolsItems[2]. A program may remove its item after the copy was made, so
// ChooseTool looks the pointer up in the live table before reading through it.
enum : uintptr_t { kAbout = 1, kOpen, kSnapshot, kFirstTool = 100 };

std::vector<Window*> AllWindows() {
    std::vector<Window*> windows;
    if (W().backdrop.window != nullptr) windows.push_back(W().backdrop.window);
    for (IconWindow* iw : W().drawers) windows.push_back(iw->window);
    return windows;
}

APTR Data(uintptr_t value) {
    return reinterpret_cast<APTR>(value);
}

void About() {
    EasyStruct es{sizeof(EasyStruct), 0, "Workbench", "Workbench 45.1", "OK", nullptr, nullptr};
    W().intuition->EasyRequestArgs(W().backdrop.window, &es, nullptr, nullptr);
}

// Notes window and label pairs first and opens them afterwards, because opening an icon may change
// the drawers and spots that the collecting loops walk. A drawer that has gone by its turn is
// skipped before its pointer is used, and the index is looked up again by label.
void OpenSelected() {
    std::vector<std::pair<IconWindow*, std::string>> chosen;
    auto collect = [&chosen](IconWindow* iw) {
        for (const IconSpot& spot : iw->spots) {
            if (spot.selected) chosen.push_back({iw, spot.label});
        }
    };
    collect(&W().backdrop);
    for (IconWindow* iw : W().drawers) collect(iw);
    for (auto& [iw, label] : chosen) {
        if (iw != &W().backdrop && std::find(W().drawers.begin(), W().drawers.end(), iw) == W().drawers.end()) continue;
        for (size_t i = 0; i < iw->spots.size(); ++i) {
            if (iw->spots[i].label == label) {
                OpenIcon(iw, i);
                break;
            }
        }
    }
}

void SnapshotSelected() {
    // Held across both the check and the snapshot, so that the AppIcon cannot leave the table
    // between them.
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    for (const IconSpot& spot : W().backdrop.spots) {
        if (spot.selected && spot.kind == IconSpot::App && AppIconThere(spot)) SnapshotAppIcon(spot.appIcon, spot);
    }
}

}  // namespace

void FreeMenus() {
    Workbench& w = W();
    // The windows let go of the strip before it is freed; otherwise they would point at freed
    // menus.
    for (Window* window : AllWindows()) w.intuition->ClearMenuStrip(window);
    if (w.menus != nullptr) w.gadtools->FreeMenus(w.menus);
    w.menus = nullptr;
}

void BuildMenus() {
    Workbench& w = W();
    if (w.backdrop.window == nullptr) return;
    // Must come before toolsTexts is cleared below: GadTools menus keep pointers to their label
    // strings, not copies.
    FreeMenus();
    {
        // The texts are copied under the lock: a program may remove its
        // item, and so free it, at any moment after.
        std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
        w.toolsItems = Objects().menuItems;
        w.toolsTexts.clear();
        for (AppMenuItem* item : w.toolsItems) w.toolsTexts.push_back(item->text);
    }
    std::vector<NewMenu> menu = {
        {NM_TITLE, "Workbench", nullptr, 0, 0, nullptr},   {NM_ITEM, "About...", nullptr, 0, 0, Data(kAbout)},
        {NM_TITLE, "Icons", nullptr, 0, 0, nullptr},       {NM_ITEM, "Open", "O", 0, 0, Data(kOpen)},
        {NM_ITEM, "Snapshot", "S", 0, 0, Data(kSnapshot)},
    };
    if (!w.toolsItems.empty()) menu.push_back({NM_TITLE, "Tools", nullptr, 0, 0, nullptr});
    for (size_t i = 0; i < w.toolsTexts.size(); ++i)
        menu.push_back({NM_ITEM, w.toolsTexts[i].c_str(), nullptr, 0, 0, Data(kFirstTool + i)});
    menu.push_back({NM_END, nullptr, nullptr, 0, 0, nullptr});
    w.menus = w.gadtools->CreateMenusA(menu.data(), nullptr);
    // After a failure here or in the layout the windows stay without a strip, and MenuPicked does
    // nothing while menus is null.
    if (w.menus == nullptr) return;
    if (!w.gadtools->LayoutMenus(w.menus, w.visualInfo, GTMN_NewLookMenus, TRUE, TAG_DONE)) {
        w.gadtools->FreeMenus(w.menus);
        w.menus = nullptr;
        return;
    }
    for (Window* window : AllWindows()) w.intuition->SetMenuStrip(window, w.menus);
}

bool ChooseTool(AppMenuItem* item) {
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    auto& items = Objects().menuItems;
    if (std::find(items.begin(), items.end(), item) == items.end()) return false;
    return SendAppMessage(item->port, {AMTYPE_APPMENUITEM, item->id, item->userData, 0, 0, 0}, SelectedPaths());
}

void MenuPicked(UWORD code) {
    Workbench& w = W();
    while (code != MENUNULL && w.menus != nullptr) {
        MenuItem* item = w.intuition->ItemAddress(w.menus, code);
        if (item == nullptr) break;
        // Read before the action runs, since an action may replace the strip and free this item
        // with it.
        code = item->NextSelect;
        auto what = reinterpret_cast<uintptr_t>(GTMENUITEM_USERDATA(item));
        if (what == kAbout) {
            About();
        } else if (what == kOpen) {
            OpenSelected();
        } else if (what == kSnapshot) {
            SnapshotSelected();
        } else if (what >= kFirstTool && what - kFirstTool < w.toolsItems.size()) {
            ChooseTool(w.toolsItems[what - kFirstTool]);
        }
    }
}

}  // namespace wb
