// asl.library's entry in the table of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace asl {

Library* CreateAslLibrary();
void DestroyAslLibrary(Library* library);

}  // namespace asl
