// Remove all: the whole queue goes after one warning, but for the locked
// jobs, which RemoveJob keeps, and the marker. The job in print goes too.
#include "core/message_ids.h"
#include "printing/job_actions.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

void RemoveAllJobs() {
    if (!AskYesNo(MSG_REMOVE_ALL_WARNING)) return;
    BusyOn(TRUE);
    for (Job* job = FirstJob(); job;) {
        Job* next = NextJob(job);
        if (job != nextJobMarker) RemoveJob(job);
        job = next;
    }
    RefreshJobList(TRUE);
    BusyOff();
}
