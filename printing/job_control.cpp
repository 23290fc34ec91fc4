// The user's control of a job: pause and activate, and the Stop button.
#include "capture/capture.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"

void ToggleJobActive(struct Job* job) {
    job->active = job->active ? 0 : 1;
    if (job == currentJob) {
        if (printing) {
            SendToSpoolServer(SPM_PAUSE, job->unit, job->fileName, job->active ? 0 : 1);
        } else if (!job->active) {
            DropCurrentJob();
        }
    }
    StartNextJob();
    RefreshJobList(TRUE);
}

void HoldCurrentJob() {
    if (!currentJob) return;
    currentJob->copyNumber = 1;
    currentJob->active = 0;
    DropCurrentJob();
    StartNextJob();
    RefreshJobList(TRUE);
}
