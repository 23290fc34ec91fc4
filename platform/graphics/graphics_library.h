// graphics.library's entry in the table of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace gfx {

Library* CreateGraphicsLibrary();
void DestroyGraphicsLibrary(Library* lib);

}  // namespace gfx
