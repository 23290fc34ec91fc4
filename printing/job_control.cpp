// The user's control of a job: pause and activate, and the Stop button.
#include "capture/spool_message.h"
#include "core/timer_service.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"

void ToggleJobActive(struct Job* job) {
    job->active = job->active ? 0 : 1;
    if (job == currentJob) {
        if (printing) {
            SendToServer(SPM_PAUSE, job, job->active ? 0 : 1);
        } else if (!job->active) {
            currentJob = nullptr;
            delaying = 0;
            StopTimer(TIMER_DELAY);
            UpdateStatus();
        }
    }
    StartNextJob();
    RefreshJobList(TRUE);
}

void HoldCurrentJob() {
    if (!currentJob) return;
    currentJob->copyNumber = 1;
    currentJob->active = 0;
    if (printing) {
        StopPrinting();
    } else {
        currentJob = nullptr;
        delaying = 0;
        StopTimer(TIMER_DELAY);
    }
    UpdateStatus();
    StartNextJob();
    RefreshJobList(TRUE);
}
