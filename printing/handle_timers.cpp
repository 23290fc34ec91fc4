// HandleTimers; see handle_timers.h.
#include "printing/handle_timers.h"

#include "core/timer_service.h"
#include "jobs/index_file.h"
#include "printing/print_engine.h"
#include "printing/scheduler.h"

// Empties the timer port and tells the completed requests apart by address, each leading to its
// own action; the messages belong to the lasting timerRequests, so they are neither replied nor
// freed.
void HandleTimers() {
    while (Message* message = IExec->GetMsg(timerPort)) {
        if (message == &timerRequests[TIMER_DELAY]->tr_node.io_Message) {
            DelayTimerExpired();
        } else if (message == &timerRequests[TIMER_INDEX]->tr_node.io_Message) {
            SaveIndex();
        } else if (message == &timerRequests[TIMER_SCHEDULE]->tr_node.io_Message) {
            ScheduleTimerExpired();
        }
    }
}
