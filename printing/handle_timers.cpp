// HandleTimers; see handle_timers.h.
//
// The scheduled start (TIMER_SCHEDULE) comes with the scheduler; until
// then nobody starts that request, and a reply of it is only taken off
// the port.
#include "printing/handle_timers.h"

#include "core/timer_service.h"
#include "jobs/index_file.h"
#include "printing/print_engine.h"

void HandleTimers() {
    while (Message* message = IExec->GetMsg(timerPort)) {
        if (message == &timerRequests[TIMER_DELAY]->tr_node.io_Message) {
            DelayTimerExpired();
        } else if (message == &timerRequests[TIMER_INDEX]->tr_node.io_Message) {
            SaveIndex();
        } else if (message == &timerRequests[TIMER_SCHEDULE]->tr_node.io_Message) {
            // the scheduled start: the scheduler's
        }
    }
}
