// The selected job's details: its copies, its name and its lock. Each
// change goes into the job's comment or its file name at once and into
// the index with the next deferred save.
#include "core/catalog.h"
#include "core/libraries.h"
#include "jobs/index_file.h"
#include "jobs/job_comment.h"
#include "jobs/selection.h"
#include "printing/job_operations.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

namespace {

constexpr LONG kCountChars = 3;
constexpr LONG kNameChars = 25;

// The label of a menu item: its text behind the command key and the NUL.
CONST_STRPTR ItemLabel(LONG id) {
    return GetString(id) + 2;
}

}  // namespace

void ChangePrintCount() {
    Job* job = selectedJob;
    if (!job) return;
    LONG count = job->printCount;
    if (!RequestValue(ItemLabel(MSG_ITEM_PRINT_COUNT), &count, kCountChars, TRUE) || count <= 0) return;
    SetPrintCount(job, count);
}

void SetPrintCount(struct Job* job, LONG count) {
    job->printCount = static_cast<UWORD>(count);
    // The copy in print is not taken back: the job ends after it.
    if (job == currentJob) {
        if (job->copyNumber > job->printCount) job->printCount = job->copyNumber;
        UpdateStatus();
    }
    WriteJobComment(job);
    RefreshJobList(TRUE);
    ScheduleIndexSave();
}

void RenameSelectedJob() {
    Job* job = selectedJob;
    if (!job || job == nextJobMarker) return;
    char name[kNameChars + 1];
    SetJobName(name, ShownJobName(job->fileName), kNameChars);
    if (!RequestValue(ItemLabel(MSG_ITEM_RENAME), name, kNameChars, FALSE)) return;
    if (!RenameJob(job, name)) ShowError(GetString(MSG_CANNOT_RENAME));
}

// The name is cut and cleaned before it becomes a file name, so a name
// from outside stays one name inside the spool drawer.
BOOL RenameJob(struct Job* job, CONST_STRPTR name) {
    char cut[kNameChars + 1];
    SetJobName(cut, name, kNameChars);
    char fileName[SPOOL_NAME_SIZE];
    UniqueSpoolName(cut, fileName);
    if (!IDOS->Rename(job->fileName, fileName)) return FALSE;
    // The old name is free again for the spool server.
    CountSpoolFileGone(job->fileName);
    SetJobFileName(job, fileName);
    RefreshJobList(TRUE);
    ScheduleIndexSave();
    return TRUE;
}

void ToggleSelectedJobLocked() {
    Job* job = selectedJob;
    if (!job || job == nextJobMarker) return;
    SetJobLocked(job, job->locked ? 0 : 1);
}

void SetJobLocked(struct Job* job, WORD locked) {
    job->locked = locked;
    WriteJobComment(job);
    ScheduleIndexSave();
}
