// The program's entry and its process-wide state: start-up, the main loop
// and the end.
//
// Design notes. The program is Starting (start-up steps in a fixed order,
// each only after the previous one succeeded), then Running (the main
// loop), then Ending (Terminate). There is no way out of the loop but
// Terminate, which takes down each part as far as it was set up and
// returns to the entry, from wherever in the main process it was called.
#pragma once

#include "core/start_dir.h"
#include "platform/dos.h"

// The program entry, run as the machine's main process. Returns RETURN_OK
// after the orderly quit and RETURN_FAIL after a fatal end, so that a
// script or a service manager that started it can tell them apart.
LONG SpoolstewardMain();

// Ends the program: shows catalog message `messageId` (0 for none), takes
// everything down and returns to SpoolstewardMain's caller. Never returns.
// Every end but the orderly quit is a failure.
[[noreturn]] void Terminate(LONG messageId);
// Terminate with a text of its own in place of a catalog message.
[[noreturn]] void TerminateWith(CONST_STRPTR text);

// The orderly quit: returns only if quitting is refused.
void RequestQuit();
// Whether quitting is refused now ("Print queue not empty"): a client has
// spool.device open, a job is current or a datatypes print runs.
BOOL QuitRefused();
// The orderly quit once it is not refused: the index saved, then the end.
[[noreturn]] void Quit();

// The main loop's wait mask: every event source that exists now and the
// break signals.
ULONG MainLoopSignals();
// One round of the main loop for the signals `received`: each handler in
// the fixed order, each whose signal is set. The loop is Wait and this,
// for ever; tests run single rounds.
void ServeMainLoopRound(ULONG received);

// Set by the start-up (startup.cpp), released by Terminate; main task only.
extern struct Message* startupMessage;  // Workbench's, or none from a shell
extern BPTR spoolLock;                  // the spool drawer, held for the run
