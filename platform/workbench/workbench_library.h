// workbench.library: made when first opened, freed at shutdown.
#pragma once

#include "platform/exec.h"

namespace wb {

Library* CreateWorkbenchLibrary();
void DestroyWorkbenchLibrary(Library* library);

}  // namespace wb
