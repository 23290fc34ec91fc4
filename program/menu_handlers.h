// The actions of the window's regular menu items. The table lives here
// because Quit is the program core's and Save the Workbench's, which the
// window cannot name; the start-up gives it to the window as menuHandlers.
#pragma once

#include "ui/menus.h"

extern const MenuAction programMenuHandlers[MENU_HANDLER_COUNT];
