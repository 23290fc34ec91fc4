// dos: processes, files, locks and the rest of the DOS layer.
#pragma once

#include "platform/exec.h"

// A process is a task with a message port and the DOS fields.
struct Process {
    struct Task pr_Task;
    struct MsgPort pr_MsgPort;  // signal bit SIGB_DOS
    BPTR pr_SegList;
    ULONG pr_StackSize;
    LONG pr_Result2;            // secondary result: IoErr
    BPTR pr_CurrentDir;
    BPTR pr_CIS;
    BPTR pr_COS;
    BPTR pr_CES;
    BPTR pr_CLI;                // ZERO when not started from a shell
    APTR pr_WindowPtr;
    BPTR pr_HomeDir;
    STRPTR pr_Arguments;        // the argument line, ending in a newline
    LONG pr_ExitCode;
};
