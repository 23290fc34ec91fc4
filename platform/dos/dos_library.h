// Making and freeing dos.library, for the table of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace dos {

Library* CreateDosLibrary();
void DestroyDosLibrary(Library* library);

}  // namespace dos
