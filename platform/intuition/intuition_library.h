// intuition.library's and "images/titlebar.image"'s entries in the table
// of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace intui {

Library* CreateIntuitionLibrary();
void DestroyIntuitionLibrary(Library* lib);
Library* CreateTitleBarImageLibrary();
void DestroyTitleBarImageLibrary(Library* lib);

}  // namespace intui
