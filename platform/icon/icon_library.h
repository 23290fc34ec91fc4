// icon.library as a built-in library of the machine.
#pragma once

#include "platform/exec.h"

namespace icon {

// Builds the library with its "main" interface; NULL when out of memory.
Library* CreateIconLibrary();
void DestroyIconLibrary(Library* library);

}  // namespace icon
