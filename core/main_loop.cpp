// The main loop: one Wait for every event source, then the handlers in a
// fixed order. The sources of parts not built yet are absent from the
// mask; so far the loop serves the break signals.
#include "core/program.h"
#include "core/program_end.h"

namespace {

constexpr ULONG breakSignals = SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F;

}  // namespace

void RunMainLoop() {
    for (;;) {
        ULONG received = IExec->Wait(breakSignals);
        if (received & SIGBREAKF_CTRL_C) RequestQuit();
    }
}

void RequestQuit() { Terminate(0); }
