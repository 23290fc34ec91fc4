// The window's job list, as the parts that change JobList reach it, and
// the selection it shows.
#pragma once

#include "platform/types.h"

// Shows JobList again. `attach`: the list changed; else only the
// selection (selectedIndex) moves. Nothing while the window has no
// gadgets.
void RefreshJobList(BOOL attach);

// Reads the list's selection back into selectedIndex and selectedJob and,
// when it moved, enables and disables the buttons and (while the window
// is open) the Jobs menu's items for the selected entry. The job list's
// action.
void UpdateSelection();
