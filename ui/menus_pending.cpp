// Placeholder until the window's menus are built: the window opens with
// no menu strip. The menus' own source replaces this file.
#include "ui/main_window.h"
#include "ui/menus.h"

BOOL BuildMenus() {
    menuStrip = nullptr;
    return TRUE;
}
