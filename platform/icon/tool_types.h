// Looking into tool types: FindToolType and MatchToolValue.
#pragma once

#include "platform/types.h"

namespace icon {

STRPTR FindToolType(CONST_STRPTR const* toolTypes, CONST_STRPTR typeName);
BOOL MatchToolValue(CONST_STRPTR typeString, CONST_STRPTR value);

}  // namespace icon
