// Duplicate: the selected job's data once more as a job of its own, under
// the next free number of its name, directly above the marker.
//
// Note: on this platform each name of a hard link keeps its own comment,
// as the duplicate's lock and copies need; a soft link would share the
// original's comment on the host, so where no hard link can be made the
// duplicate is a copy.
#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/settings.h"
#include "jobs/index_file.h"
#include "jobs/selection.h"
#include "printing/copy_file.h"
#include "printing/job_operations.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

void DuplicateSelectedJob() {
    Job* job = selectedJob;
    if (!job || job == nextJobMarker) return;
    if (!DuplicateJob(job)) ShowError(GetString(MSG_DUPLICATE_FAILED));
}

struct Job* DuplicateJob(struct Job* job) {
    BPTR lock = IDOS->Lock(job->fileName, SHARED_LOCK);
    if (!lock) return nullptr;
    char fileName[SPOOL_NAME_SIZE];
    UniqueSpoolName(ShownJobName(job->fileName), fileName);
    bool made = !SettingOn(OPT_COPYDUPLICATES) && IDOS->MakeLink(fileName, lock, FALSE);
    if (!made) made = CopyFile(job->fileName, fileName) == 0;
    LONG error = made ? 0 : IDOS->IoErr();
    // Without a record the new file waits for the next start's scan, and
    // nothing is told.
    Job* duplicate = made ? AllocateJob() : nullptr;
    if (duplicate) {
        duplicate->created = job->created;
        std::memcpy(duplicate->dateText, job->dateText, sizeof duplicate->dateText);
        std::memcpy(duplicate->timeText, job->timeText, sizeof duplicate->timeText);
        duplicate->size = job->size;
        duplicate->unit = job->unit;
        duplicate->locked = job->locked;
        duplicate->active = nextJobMarker->active;
        duplicate->copyNumber = 1;
        duplicate->printCount = 1;
        std::strcpy(duplicate->fileName, fileName);
        DetachJobList();
        InsertNewJob(duplicate);
        StartNextJob();
        RefreshJobList(TRUE);
        ScheduleIndexSave();
    }
    IDOS->UnLock(lock);
    IDOS->SetIoErr(error);
    return duplicate;
}
