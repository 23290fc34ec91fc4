// The window's job list, as the parts that change JobList reach it.
#pragma once

#include "platform/types.h"

// Shows JobList again. `attach`: the list changed; else only the
// selection (selectedIndex) moves.
void RefreshJobList(BOOL attach);
