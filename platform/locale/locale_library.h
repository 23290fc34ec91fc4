// locale.library as a built-in library of the machine.
#pragma once

#include "platform/exec.h"

namespace locale {

// Builds the library with its "main" interface; NULL when out of memory.
Library* CreateLocaleLibrary();
void DestroyLocaleLibrary(Library* library);

}  // namespace locale
