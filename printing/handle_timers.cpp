// HandleTimers; see handle_timers.h.
//
// So far only the deferred index save is served. The print delay and
// printer retry (TIMER_DELAY) come with the print engine and the
// scheduled start (TIMER_SCHEDULE) with the scheduler; until then nobody
// starts those requests, and a reply of theirs is only taken off the port.
#include "printing/handle_timers.h"

#include "core/timer_service.h"
#include "jobs/index_file.h"

void HandleTimers() {
    while (Message* message = IExec->GetMsg(timerPort)) {
        if (message == &timerRequests[TIMER_DELAY]->tr_node.io_Message) {
            // the print delay tick and the printer retry: the print engine's
        } else if (message == &timerRequests[TIMER_INDEX]->tr_node.io_Message) {
            SaveIndex();
        } else if (message == &timerRequests[TIMER_SCHEDULE]->tr_node.io_Message) {
            // the scheduled start: the scheduler's
        }
    }
}
