// BuildMenus: the menu strip from the catalog's texts. Each item text is
// its command key, a NUL and the label, a blank key meaning none; a text
// starting with '_' is a menu title, and no text a separator bar.
#include "ui/menus.h"

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "platform/gadtools.h"
#include "printing/config_file.h"
#include "ui/main_window.h"

const MenuAction* menuHandlers = nullptr;

namespace {

const LONG menuTexts[] = {
    MSG_MENU_PROJECT,     MSG_ITEM_ABOUT,       MSG_ITEM_PROJECT_BAR1, MSG_ITEM_SCHEDULE,      MSG_ITEM_PROJECT_BAR2,
    MSG_ITEM_HIDE,        MSG_ITEM_QUIT,        MSG_MENU_JOBS,         MSG_ITEM_PRINT,         MSG_ITEM_PRINT_COUNT,
    MSG_ITEM_RENAME,      MSG_ITEM_SAVE_AS,     MSG_ITEM_DUPLICATE,    MSG_ITEM_LOCKED,        MSG_ITEM_JOBS_BAR,
    MSG_ITEM_REMOVE_ALL,  MSG_MENU_SETTINGS,    MSG_ITEM_CREATE_ICONS, MSG_ITEM_AUTO_FORMFEED, MSG_ITEM_FAST_PAR,
    MSG_ITEM_CHECK_STATE, MSG_ITEM_SAFE_REMOVE, MSG_ITEM_SETTINGS_BAR, MSG_ITEM_PRINTER_PREFS, MSG_ITEM_SETTINGS_BAR,
    MSG_ITEM_SAVE,        MSG_MENU_COMMANDS,    MSG_ITEM_LOAD_CONFIG,  MSG_ITEM_COMMANDS_BAR,
};
constexpr size_t kEntries = sizeof(menuTexts) / sizeof(menuTexts[0]);

// The check items and the option each shows.
struct CheckItem {
    LONG text;
    LONG option;  // -1: the selected job's lock, set by the selection
};
const CheckItem checkItems[] = {
    {MSG_ITEM_CREATE_ICONS, OPT_CREATEICONS}, {MSG_ITEM_AUTO_FORMFEED, OPT_AUTOFF},   {MSG_ITEM_FAST_PAR, OPT_FASTPAR},
    {MSG_ITEM_CHECK_STATE, OPT_CHKSTATE},     {MSG_ITEM_SAFE_REMOVE, OPT_SAFEREMOVE}, {MSG_ITEM_LOCKED, -1},
};

UWORD CheckFlags(LONG text) {
    for (const CheckItem& c : checkItems) {
        if (c.text != text) continue;
        UWORD flags = CHECKIT | MENUTOGGLE;
        if (c.option >= 0 && SettingOn(c.option)) flags |= CHECKED;
        return flags;
    }
    return 0;
}

}  // namespace

BOOL BuildMenus() {
    // The regular entries, then one item per printer command.
    size_t count = kEntries + static_cast<size_t>(commandCount) + 1;
    auto* entries = static_cast<NewMenu*>(AllocateMemory(static_cast<ULONG>(count * sizeof(NewMenu))));
    if (!entries) return FALSE;
    size_t action = 0;
    for (size_t n = 0; n < kEntries; ++n) {
        NewMenu& entry = entries[n];
        CONST_STRPTR text = GetString(menuTexts[n]);
        entry.nm_Type = NM_ITEM;
        if (!text || !text[0]) {
            entry.nm_Label = NM_BARLABEL;
        } else if (text[0] == '_') {
            entry.nm_Type = NM_TITLE;
            entry.nm_Label = text + 1;
        } else if (action == MENU_HANDLER_COUNT) {
            // A catalog that makes a title or a bar an item gives more
            // items than operations: no strip rather than one past them.
            FreeMemory(entries);
            return FALSE;
        } else {
            entry.nm_Label = text + 2;
            entry.nm_CommKey = text[0] == ' ' ? nullptr : text;
            entry.nm_Flags = CheckFlags(menuTexts[n]);
            entry.nm_UserData = reinterpret_cast<APTR>(menuHandlers[action++]);
        }
    }
    NewMenu* entry = entries + kEntries;
    if (commandList) {
        for (auto* c = reinterpret_cast<CommandEntry*>(commandList->mlh_Head); c->node.mln_Succ;
             c = reinterpret_cast<CommandEntry*>(c->node.mln_Succ)) {
            entry->nm_Type = NM_ITEM;
            entry->nm_Label = c->name;
            entry->nm_UserData = c;
            ++entry;
        }
    }
    entry->nm_Type = NM_END;
    Menu* strip = IGadTools->CreateMenusA(entries, nullptr);
    FreeMemory(entries);
    if (!strip) return FALSE;
    if (!IGadTools->LayoutMenus(strip, visualInfo, GTMN_NewLookMenus, TRUE, TAG_DONE)) {
        IGadTools->FreeMenus(strip);
        return FALSE;
    }
    menuStrip = strip;
    return TRUE;
}
