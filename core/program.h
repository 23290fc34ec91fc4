// The program's entry and its process-wide state: start-up, the main loop
// and the end.
//
// Design notes. The program is Starting (start-up steps in a fixed order,
// each only after the previous one succeeded), then Running (the main
// loop), then Ending (Terminate). There is no way out of the loop but
// Terminate, which takes down each part as far as it was set up and
// returns to the entry, from wherever in the main process it was called.
#pragma once

#include "platform/dos.h"

// The program entry, run as the machine's main process; always returns 0.
LONG SpoolstewardMain();

// Ends the program: shows catalog message `messageId` (0 for none), takes
// everything down and returns to SpoolstewardMain's caller. Never returns.
[[noreturn]] void Terminate(LONG messageId);

// The orderly quit: returns only if quitting is refused.
void RequestQuit();

extern struct Message* startupMessage;  // Workbench's, or none from a shell
extern BPTR spoolLock;                  // the spool drawer, held for the run
extern BPTR previousDir;                // the current directory it replaced; -1 for none
extern BOOL fastParAvailable;           // "devs:fastpar.device" exists
