// workbench.library's calls for the objects programs add. They run in the
// caller's task and change the table of app_objects.h; the Workbench
// shows the change in its own task, so none of them waits for it.
//
// Note: the platform's calls take a name for WorkbenchControlA and answer
// queries about the Workbench's settings; here only the hook tags work,
// and the name is not looked at.
#include "workbench/app_calls.h"

#include <algorithm>

#include "utility/tag_lists.h"
#include "workbench/app_objects.h"
#include "workbench/workbench_process.h"

namespace wb {

namespace {

// Compares addresses only and never looks into the item, so a pointer that is not in the list just
// gives false. It takes the entry out without deleting it; callers free what the table owns.
template <typename T>
bool Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool Flag(Tag tag, const TagItem* tags) {
    return utility::GetTagData(tag, FALSE, tags) != 0;
}

}  // namespace

// The lock argument is ignored and a missing text becomes an empty label. Only the DiskObject's
// pointer is kept, so the program must leave it in place until RemoveAppIcon has returned.
AppIcon* AddAppIconA(ULONG id, uintptr_t userData, CONST_STRPTR text, MsgPort* port, BPTR, DiskObject* diskObject,
                     const TagItem* tags) {
    if (port == nullptr || diskObject == nullptr) return nullptr;
    auto* icon = new AppIcon{id,
                             userData,
                             text != nullptr ? text : "",
                             port,
                             diskObject,
                             Flag(WBAPPICONA_SupportsSnapshot, tags),
                             Flag(WBAPPICONA_PropagatePosition, tags),
                             false,
                             0,
                             0};
    {
        std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
        Objects().icons.push_back(icon);
    }
    // The lock taken above is already released here, and the icon is in the table before the
    // change is announced.
    ObjectsChanged();
    return icon;
}

BOOL RemoveAppIcon(AppIcon* appIcon) {
    {
        std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
        // The search comes before the delete, so an icon no longer in the table gives FALSE and is
        // not freed again.
        if (appIcon == nullptr || !Erase(Objects().icons, appIcon)) return FALSE;
        delete appIcon;
    }
    ObjectsChanged();
    return TRUE;
}

AppMenuItem* AddAppMenuItemA(ULONG id, uintptr_t userData, CONST_STRPTR text, MsgPort* port, const TagItem*) {
    // Unlike an AppIcon, a menu item without text is refused.
    if (port == nullptr || text == nullptr) return nullptr;
    auto* item = new AppMenuItem{id, userData, text, port};
    {
        std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
        Objects().menuItems.push_back(item);
    }
    ObjectsChanged();
    return item;
}

BOOL RemoveAppMenuItem(AppMenuItem* appMenuItem) {
    {
        std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
        if (appMenuItem == nullptr || !Erase(Objects().menuItems, appMenuItem)) return FALSE;
        delete appMenuItem;
    }
    ObjectsChanged();
    return TRUE;
}

// Neither adding nor removing an AppWindow calls ObjectsChanged, because the Workbench draws
// nothing of its own for one.
AppWindow* AddAppWindowA(ULONG id, uintptr_t userData, Window* window, MsgPort* port, const TagItem*) {
    if (window == nullptr || port == nullptr) return nullptr;
    auto* aw = new AppWindow{id, userData, window, port, {}};
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    Objects().windows.push_back(aw);
    return aw;
}

BOOL RemoveAppWindow(AppWindow* appWindow) {
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    if (appWindow == nullptr || !Erase(Objects().windows, appWindow)) return FALSE;
    // The zones belong to their AppWindow, so zone pointers the program still holds are invalid
    // after this; the hooks they name are not freed.
    for (AppWindowDropZone* zone : appWindow->zones) delete zone;
    delete appWindow;
    return TRUE;
}

AppWindowDropZone* AddAppWindowDropZoneA(AppWindow* appWindow, ULONG id, uintptr_t userData, const TagItem* tags) {
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    auto& windows = Objects().windows;
    // appWindow is used only once it is found in the table; NULL or a removed one ends here.
    if (std::find(windows.begin(), windows.end(), appWindow) == windows.end()) return nullptr;
    auto* zone = new AppWindowDropZone{};
    zone->id = id;
    zone->userData = userData;
    // Tags left out keep these zeros; ZoneBox later turns a zero width or height into a real size.
    zone->box = {0, 0, 0, 0};
    const TagItem* state = tags;
    while (const TagItem* tag = utility::NextTagItem(&state)) {
        // Going through intptr_t keeps a negative offset: -5 stays -5. Only the low 16 bits count,
        // so 70000 becomes 4464; the hook below reads ti_Data at full width instead.
        auto value = static_cast<WORD>(static_cast<intptr_t>(tag->ti_Data));
        switch (tag->ti_Tag) {
            case WBDZA_Left:
                zone->box.Left = value;
                break;
            case WBDZA_Top:
                zone->box.Top = value;
                break;
            case WBDZA_Width:
                zone->box.Width = value;
                break;
            case WBDZA_Height:
                zone->box.Height = value;
                break;
            case WBDZA_Hook:
                zone->hook = reinterpret_cast<Hook*>(tag->ti_Data);
                break;
            default:
                break;
        }
    }
    appWindow->zones.push_back(zone);
    return zone;
}

BOOL RemoveAppWindowDropZone(AppWindow* appWindow, AppWindowDropZone* dropZone) {
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    auto& windows = Objects().windows;
    if (std::find(windows.begin(), windows.end(), appWindow) == windows.end()) return FALSE;
    if (dropZone == nullptr || !Erase(appWindow->zones, dropZone)) return FALSE;
    delete dropZone;
    return TRUE;
}

// Tags take effect in list order, so adding and then removing the same hook in one call leaves it
// out. The result is TRUE even when no tag was recognised or the hook to remove was not listed.
BOOL WorkbenchControlA(CONST_STRPTR, const TagItem* tags) {
    std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
    auto& hooks = Objects().setupHooks;
    const TagItem* state = tags;
    while (const TagItem* tag = utility::NextTagItem(&state)) {
        auto* hook = reinterpret_cast<Hook*>(tag->ti_Data);
        if (tag->ti_Tag == WBCTRLA_AddSetupCleanupHook && hook != nullptr) {
            // A hook is listed once however often it is added, so a single removal is enough.
            if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
        } else if (tag->ti_Tag == WBCTRLA_RemSetupCleanupHook) {
            Erase(hooks, hook);
        }
    }
    return TRUE;
}

}  // namespace wb
