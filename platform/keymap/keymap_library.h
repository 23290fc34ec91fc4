// keymap.library's entry in the table of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace keymap {

Library* CreateKeymapLibrary();
void DestroyKeymapLibrary(Library* library);

}  // namespace keymap
