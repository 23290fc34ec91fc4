// commodities.library's entry in the table of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace cx {

Library* CreateCommoditiesLibrary();
void DestroyCommoditiesLibrary(Library* library);

}  // namespace cx
