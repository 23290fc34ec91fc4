// The start-up message of a program started from Workbench. It waits at
// the new process's message port before the program runs; the program
// takes it with WaitPort and GetMsg and replies it when it ends (under
// Forbid, as its last act), after which its starter frees it.
#pragma once

#include "platform/exec.h"
#include "platform/wbarg.h"

struct WBStartup {
    struct Message sm_Message;   // replied to its starter at the program's end
    struct MsgPort* sm_Process;  // the process's own message port
    BPTR sm_Segment;             // ZERO: the machine's programs have no seglist
    LONG sm_NumArgs;             // entries in sm_ArgList
    STRPTR sm_ToolWindow;        // NULL
    struct WBArg* sm_ArgList;    // the program's own icon first, then the icons started with it
};
