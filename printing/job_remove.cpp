// Remove: the selected job leaves the queue with its spool file. A locked
// job is kept by RemoveJob, so the user's confirmed wish unlocks it first;
// that is why a locked job always asks, SAFEREMOVE or not.
#include "core/message_ids.h"
#include "core/settings.h"
#include "jobs/display_name.h"
#include "jobs/selection.h"
#include "printing/job_actions.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

void RemoveSelectedJob() {
    Job* job = selectedJob;
    if (!job || job == nextJobMarker) return;
    if (SettingOn(OPT_SAFEREMOVE) || job->locked) {
        char name[DISPLAY_NAME_SIZE];
        FormatDisplayName(job, name);
        if (!AskYesNo(MSG_ASK_REMOVE, static_cast<CONST_STRPTR>(name))) return;
    }
    RemoveQueuedJob(job);
}

void RemoveQueuedJob(struct Job* job) {
    if (!job || job == nextJobMarker) return;
    BusyOn(TRUE);
    job->locked = 0;
    RemoveJob(job);
    StartNextJob();
    RefreshJobList(TRUE);
    BusyOff();
}
