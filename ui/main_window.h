// The main window, as far as other parts of the program use it so far:
// whether it is open, and its normal title.
#pragma once

#include "platform/intuition.h"

// The open main window, or NULL while it is closed.
extern struct Window* mainWindow;

// Puts the window's normal title back after a temporary one.
void ShowWindowTitle();
