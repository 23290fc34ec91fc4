// datatypes.library's entry in the table of built-in libraries.
#pragma once

#include "platform/exec.h"

namespace datatypes {

Library* CreateDataTypesLibrary();
void DestroyDataTypesLibrary(Library* library);

}  // namespace datatypes
