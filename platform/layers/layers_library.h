// The layers library's entry in the table of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace layers {

Library* CreateLayersLibrary();
void DestroyLayersLibrary(Library* lib);

}  // namespace layers
