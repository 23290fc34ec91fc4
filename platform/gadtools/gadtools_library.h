// gadtools.library's entry in the table of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace gadtools {

Library* CreateGadToolsLibrary();
void DestroyGadToolsLibrary(Library* library);

}  // namespace gadtools
