// The main loop: one Wait for every event source, then the handlers in a
// fixed order. The loop serves the timers, the Workbench's messages, the
// commodity, the spool notices, the window, the end of a datatypes print,
// the command port, the manual's viewer, the ends of DELCOM and the break
// signals: CTRL-C quits, CTRL-E hides the
// window and CTRL-F shows it.
#include "capture/capture.h"
#include "core/message_ids.h"
#include "core/timer_service.h"
#include "jobs/index_file.h"
#include "platform/host.h"
#include "printing/datatypes_print.h"
#include "printing/delete_command.h"
#include "printing/handle_notices.h"
#include "printing/handle_timers.h"
#include "printing/print_engine.h"
#include "program/command_port.h"
#include "program/program.h"
#include "program/program_end.h"
#include "ui/main_window.h"
#include "ui/online_help.h"
#include "ui/requesters.h"
#include "ui/window_events.h"
#include "workbench/app_icon.h"
#include "workbench/commodity.h"
#include "workbench/workbench.h"

namespace {

constexpr ULONG breakSignals = SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F;

}  // namespace

ULONG MainLoopSignals() {
    return timerSignal | appSignal | brokerSignal | spoolSignal | windowSignal | datatypeSignal | commandSignal |
           helpSignal | deleteSignal | breakSignals;
}

// Each mask is read anew: a handler may have created or removed a source.
void ServeMainLoopRound(ULONG received) {
    if (received & timerSignal) HandleTimers();
    if (received & appSignal) HandleAppMessages();
    if ((received & brokerSignal) && HandleCommodity() == COMMODITY_QUIT) RequestQuit();
    if (received & spoolSignal) HandleNotices();
    if (received & windowSignal) HandleWindowEvents();
    if (received & datatypeSignal) DatatypePrintSignalled();
    if (received & commandSignal) HandleCommandPort();
    if (received & helpSignal) HandleHelpMessages();
    if (received & deleteSignal) DeleteCommandsEnded();
    if (received & SIGBREAKF_CTRL_C) RequestQuit();
    if (received & SIGBREAKF_CTRL_E) CloseMainWindow();
    if (received & SIGBREAKF_CTRL_F) OpenMainWindow();
    if (HostShutdownRequested() && !QuitRefused()) Quit();  // the shutdown waited for the last client
    FollowWindowWithAppIcon();
}

void RunMainLoop() {
    for (;;) ServeMainLoopRound(IExec->Wait(MainLoopSignals()));
}

// Quitting is refused while a client has spool.device open (its removal
// would take the device from under it), a job is current or a datatypes
// print runs.
BOOL QuitRefused() {
    return SpoolDeviceOpen() || currentJob || datatypeJob;
}

// The host's orderly shutdown (SIGTERM) is no request: the print in
// progress stops and keeps its place in the queue, nothing new starts, and
// the program quits once the clients the host has told to end have closed
// spool.device and a datatypes print under way has ended.
void ShutDownForHost() {
    DropCurrentJob();
    if (!QuitRefused()) Quit();
}

void RequestQuit() {
    if (HostShutdownRequested()) {
        ShutDownForHost();
        return;
    }
    if (QuitRefused()) {
        ShowMessageId(MSG_QUEUE_NOT_EMPTY);
        return;
    }
    Quit();
}

void Quit() {
    SaveIndex();
    programResult = RETURN_OK;
    Terminate(0);
}
