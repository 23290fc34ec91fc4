// utility.library as a built-in library of the machine.
#pragma once

#include "platform/exec.h"

namespace utility {

// Builds the library with its "main" interface; NULL when out of memory.
Library* CreateUtilityLibrary();
void DestroyUtilityLibrary(Library* library);

}  // namespace utility
