// amigaguide.library's entry in the table of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace guide {

Library* CreateAmigaGuideLibrary();
void DestroyAmigaGuideLibrary(Library* library);

}  // namespace guide
