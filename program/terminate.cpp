// The end of the program: the message, then everything taken down in a
// fixed order, each part only as far as it was set up.
#include "capture/capture.h"
#include "core/catalog.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/timer_service.h"
#include "jobs/job.h"
#include "printing/config_file.h"
#include "printing/delete_command.h"
#include "program/command_port.h"
#include "program/program.h"
#include "program/program_end.h"
#include "program/startup_message.h"
#include "ui/main_window.h"
#include "ui/online_help.h"
#include "ui/requesters.h"
#include "workbench/commodity.h"
#include "workbench/workbench.h"

std::jmp_buf programEnd;
struct ArgReader argReader;
BOOL librariesOpen = FALSE;
BOOL poolCreated = FALSE;
BOOL argumentsRead = FALSE;
LONG programResult = RETURN_FAIL;

// Nothing in the main process's frames between the entry and a Terminate
// owns anything that must be unwound: the program's records are plain and
// taken down here.
void LeaveProgram() {
    std::longjmp(programEnd, 1);
}

void TerminateWith(CONST_STRPTR text) {
    if (startupMessage && IIntuition) {
        ShowMessage("%s", text);
    } else if (IDOS) {
        IDOS->Printf("Spoolsteward: %s\n", text);
    }
    Terminate(0);
}

void Terminate(LONG messageId) {
    if (messageId != 0) {
        if (startupMessage && IIntuition) {
            ShowMessageId(messageId);
        } else if (IDOS) {
            IDOS->Printf("Spoolsteward: %s\n", GetString(messageId));
        }
    }
    // Commands first: they use everything below, and each one waiting is
    // answered before it goes.
    RemoveCommandPort();
    EndDeleteCommands();
    CloseTimer();
    StopCapture();
    if (librariesOpen) {
        CloseHelp();  // its viewer is on the window's screen
        CloseMainWindow();
    }
    CloseMessages();
    RemoveCommodity();
    if (librariesOpen) RemoveWorkbench();
    if (argumentsRead) FreeArguments(&argReader);
    argumentsRead = FALSE;
    if (previousDir != -1) {
        IDOS->CurrentDir(previousDir);
        IDOS->UnLock(spoolLock);
        previousDir = -1;
        spoolLock = ZERO;
    }
    if (poolCreated) {
        FreeCommandList();
        FreeJobList();  // the jobs live in the pool, but their drawer locks do not
        DeleteMemoryPool();
    }
    poolCreated = FALSE;
    if (librariesOpen) CloseLibraries();
    librariesOpen = FALSE;
    ReplyStartupMessage(startupMessage);
    LeaveProgram();
}
