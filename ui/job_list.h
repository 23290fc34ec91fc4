// The window's job list, as the parts that change JobList reach it, and
// the selection it shows.
#pragma once

#include "platform/types.h"

// The list view walks JobList on the input task too (a scroll or a click
// draws rows there), so the main process changes the list, or a job's
// shown fields, only while the list is detached, as GadTools asks:
// DetachJobList before the change, RefreshJobList(TRUE) after it. The rows
// shown stay on the screen meanwhile. Nothing while the window has no
// gadgets, or when the list is detached already.
void DetachJobList();

// Shows JobList again, attached with its place kept. `attach`: the list
// changed; else only the selection (selectedIndex) moves; a detached list
// is always attached again. Nothing while the window has no gadgets.
void RefreshJobList(BOOL attach);

// Reads the list's selection back into selectedIndex and selectedJob and,
// when it moved, enables and disables the buttons and (while the window
// is open) the Jobs menu's items for the selected entry. The job list's
// action.
void UpdateSelection();
