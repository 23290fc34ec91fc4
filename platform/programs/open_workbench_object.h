// workbench.library's OpenWorkbenchObjectA, on the machine programs'
// Workbench start.
#pragma once

#include "platform/workbench.h"

namespace programs {

BOOL OpenWorkbenchObjectA(CONST_STRPTR name, const struct TagItem* tags);

}  // namespace programs
