// The window's menu strip: built from the catalog, with the check marks
// of the settings and the command keys of the items, and the actions its
// regular items call.
#pragma once

#include "platform/types.h"

// An action of a gadget or a menu item: no argument, no result.
typedef void (*MenuAction)();

// The regular menu items' actions, in item order.
enum MenuHandlerSlot {
    MENU_ABOUT,
    MENU_SCHEDULE,
    MENU_HIDE,
    MENU_QUIT,
    MENU_PRINT,
    MENU_PRINT_COUNT,
    MENU_RENAME,
    MENU_SAVE_AS,
    MENU_DUPLICATE,
    MENU_LOCKED,
    MENU_REMOVE_ALL,
    MENU_CREATE_ICONS,
    MENU_AUTO_FORMFEED,
    MENU_FAST_PAR,
    MENU_CHECK_STATE,
    MENU_SAFE_REMOVE,
    MENU_PRINTER_PREFS,
    MENU_SAVE,
    MENU_LOAD_CONFIG,
    MENU_HANDLER_COUNT
};

// The table of MENU_HANDLER_COUNT actions. It is the program's: some
// actions (Quit, Save) belong to layers above the window, so the start-up
// hands it over (program/menu_handlers.h) before the window can first
// open; NULL until then. Main task only.
extern const MenuAction* menuHandlers;

// The Commands menu's number; its items from this position on are the
// printer commands, each with its command record as user data.
#define COMMANDS_MENU 3
#define FIRST_COMMAND_ITEM 2

// Builds a new menu strip into menuStrip (main_window.h); FALSE when
// GadTools cannot create or lay it out, and menuStrip stays as it was.
BOOL BuildMenus();
