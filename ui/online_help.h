// The program's manual, shown from the window's Help key.
#pragma once

#include "platform/types.h"

// The signal of the manual's viewer while it is shown, else 0; a source
// of the main loop (main task only).
extern ULONG helpSignal;

// Shows the manual in a viewer that runs on its own process and returns
// at once, so that the main loop goes on spooling and printing meanwhile;
// nothing while it is shown already, and silent when it cannot be shown.
void ShowHelp();
// The main loop's handler of helpSignal: once the user has closed the
// manual, its viewer and the library go.
void HandleHelpMessages();
// Closes the manual if it is shown, for the program's end.
void CloseHelp();
