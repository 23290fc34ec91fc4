// The main loop: one Wait for every event source, then the handlers in a
// fixed order. The sources of parts not built yet are absent from the
// mask; so far the loop serves the timers and the break signals.
#include "core/program.h"
#include "core/program_end.h"
#include "core/timer_service.h"
#include "jobs/index_file.h"
#include "printing/handle_timers.h"

namespace {

constexpr ULONG breakSignals = SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F;

}  // namespace

void RunMainLoop() {
    for (;;) {
        // Each mask is read anew: a handler may have created or removed a
        // source.
        ULONG received = IExec->Wait(timerSignal | breakSignals);
        if (received & timerSignal) HandleTimers();
        if (received & SIGBREAKF_CTRL_C) RequestQuit();
    }
}

// Quitting is refused while the queue is busy once spool.device and the
// print engine exist; until then the queue is always idle.
void RequestQuit() {
    SaveIndex();
    Terminate(0);
}
