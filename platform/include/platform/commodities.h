// commodities.library. Its calls join the interface as the parts of the program
// that use them are built; until then the library opens with none.
#pragma once

#include "platform/exec.h"

struct CommoditiesIFace {
    PLATFORM_INTERFACE_HEADER(CommoditiesIFace)
};
