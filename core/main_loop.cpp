// The main loop: one Wait for every event source, then the handlers in a
// fixed order. The sources of parts not built yet are absent from the
// mask; so far the loop serves the spool notices and the break signals.
#include "capture/interception.h"
#include "core/message_ids.h"
#include "core/program.h"
#include "core/program_end.h"
#include "printing/handle_notices.h"
#include "ui/requesters.h"

namespace {

constexpr ULONG breakSignals = SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F;

}  // namespace

void RunMainLoop() {
    for (;;) {
        ULONG received = IExec->Wait(spoolSignal | breakSignals);
        // Each test reads the mask as it is now: a handler may have
        // changed a later one.
        if (received & spoolSignal) HandleNotices();
        if (received & SIGBREAKF_CTRL_C) RequestQuit();
    }
}

// Quitting would take spool.device from under a client that has it open.
void RequestQuit() {
    if (spoolDevice && spoolDevice->device.dd_Library.lib_OpenCnt != 0) {
        ShowMessageId(MSG_QUEUE_NOT_EMPTY);
        return;
    }
    Terminate(0);
}
