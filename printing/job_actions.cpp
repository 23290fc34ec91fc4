// The job actions: the operations of the window and the command port on
// one job of the queue, and the rules of what each entry allows (see
// job_actions.h).
//
// The selected job's details: its copies, its name and its lock. Each
// change goes into the job's comment or its file name at once and into
// the index with the next deferred save.
#include "printing/job_actions.h"

#include <cstring>

#include "core/catalog.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/message_ids.h"
#include "core/settings.h"
#include "jobs/display_name.h"
#include "jobs/index_file.h"
#include "jobs/job.h"
#include "jobs/job_comment.h"
#include "jobs/job_journal.h"
#include "jobs/selection.h"
#include "platform/host.h"
#include "printing/copy_file.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

namespace {

constexpr LONG kCountChars = 3;
constexpr LONG kNameChars = 25;
constexpr size_t kRemoveAllFormatSize = 256;  // two catalog texts, translated too

// The label of a menu item: its text behind the command key and the NUL.
CONST_STRPTR ItemLabel(LONG id) {
    return GetString(id) + 2;
}

}  // namespace

void ChangePrintCount() {
    Job* job = selectedJob;
    if (!job) return;
    LONG count = job->printCount;
    if (!RequestValue(ItemLabel(MSG_ITEM_PRINT_COUNT), &count, kCountChars, TRUE, GetString(MSG_PROMPT_COPIES)) ||
        count <= 0)
        return;
    SetPrintCount(job, count);
}

void SetPrintCount(struct Job* job, LONG count) {
    DetachJobList();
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
    if (!RequestValue(ItemLabel(MSG_ITEM_RENAME), name, kNameChars, FALSE, GetString(MSG_PROMPT_NAME))) return;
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
    RecordJobEvent(JOURNAL_RENAMED, job->fileName, fileName);
    DetachJobList();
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
    DetachJobList();  // the row shows the lock
    job->locked = locked;
    WriteJobComment(job);
    RefreshJobList(TRUE);
    ScheduleIndexSave();
}

// Remove: the selected job leaves the queue with its spool file. A locked
// job is kept by RemoveJob, so the user's confirmed wish unlocks it first;
// that is why a locked job always asks, SAFEREMOVE or not.
void RemoveSelectedJob() {
    Job* job = selectedJob;
    if (!job || job == nextJobMarker) return;
    if (SettingOn(OPT_SAFEREMOVE) || job->locked) {
        char name[DISPLAY_NAME_SIZE];
        FormatDisplayName(job, name);
        if (!AskYesNo(MSG_ASK_REMOVE, static_cast<CONST_STRPTR>(name))) return;
    }
    if (!RemoveQueuedJob(job)) ShowError(ShownJobName(job->fileName));
}

BOOL RemoveQueuedJob(struct Job* job) {
    if (!job || job == nextJobMarker) return FALSE;
    BusyOn(TRUE);
    WORD locked = job->locked;
    job->locked = 0;
    BOOL removed = RemoveJob(job);
    if (!removed) job->locked = locked;
    LONG error = IDOS->IoErr();
    StartNextJob();
    RefreshJobList(TRUE);
    BusyOff();
    IDOS->SetIoErr(error);
    return removed;
}

// Up and Down: the selected entry moves by one place in the queue. The
// marker is an entry like the jobs here, so moving it releases or holds
// the jobs it passes. The order is not saved at once: it goes into the
// index with the next save. The list view is given the list anew after a
// move, as after any change of JobList: it keeps its place in the list by
// the node at its top, which a move may carry elsewhere.
void MoveSelectedJobUp() {
    MoveJobUp(selectedJob);
}

void MoveSelectedJobDown() {
    MoveJobDown(selectedJob);
}

void MoveJobUp(struct Job* job) {
    if (!job || job == FirstJob()) return;
    auto* above = reinterpret_cast<Job*>(job->node.mln_Pred);
    DetachJobList();
    SwapWithNext(above);
    KeepSelectionOnEntry();
    // A job brought into the printable part waits until the user
    // activates it.
    if (above == nextJobMarker) SetJobActive(job, 0);
    RefreshJobList(TRUE);
}

void MoveJobDown(struct Job* job) {
    if (!job || !NextJob(job)) return;
    DetachJobList();
    SwapWithNext(job);
    KeepSelectionOnEntry();
    if (job == nextJobMarker) StartNextJob();
    RefreshJobList(TRUE);
}

// Duplicate: the selected job's data once more as a job of its own, under
// the next free number of its name, directly above the marker.
//
// Note: on this platform each name of a hard link keeps its own comment,
// as the duplicate's lock and copies need; a soft link would share the
// original's comment on the host, so where no hard link can be made the
// duplicate is a copy.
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
    // A copy keeps what the platform's host knows of the job.
    if (made) HostCopyJobOrigin(job->fileName, fileName);
    // Without a record the new file waits for the next start's scan, and
    // nothing is told.
    Job* duplicate = made ? NewJob(fileName, 1, nextJobMarker->active) : nullptr;
    if (duplicate) {
        duplicate->created = job->created;
        std::memcpy(duplicate->dateText, job->dateText, sizeof duplicate->dateText);
        std::memcpy(duplicate->timeText, job->timeText, sizeof duplicate->timeText);
        duplicate->size = job->size;
        duplicate->unit = job->unit;
        duplicate->locked = job->locked;
        duplicate->incomplete = job->incomplete;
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

// What may be done to an entry of the queue: the rules by which the
// window enables its buttons and items, which the command port keeps too.
// They guard the print engine: the job in print keeps its place and its
// name while the server reads its file.
BOOL JobMayMoveUp(const struct Job* job) {
    auto* above = reinterpret_cast<const Job*>(job->node.mln_Pred);
    bool first = job == FirstJob();
    return !first && !(currentJob && (job == currentJob || above == currentJob));
}

BOOL JobMayMoveDown(const struct Job* job) {
    return NextJob(const_cast<Job*>(job)) && job != currentJob;
}

BOOL JobMayBeRenamed(const struct Job* job) {
    return JobMayBeDuplicated(job) && job != currentJob;
}

BOOL JobMayBeDuplicated(const struct Job* job) {
    return job != nextJobMarker && job->size != 0 && job->sourceDir == ZERO;
}

// Remove all: the whole queue goes after one warning, but for the locked
// jobs, which RemoveJob keeps, and the marker. The job in print goes too.
// The warning says how many jobs go: every job but the locked ones.
void RemoveAllJobs() {
    LONG going = 0;
    for (Job* job = FirstJob(); job; job = NextJob(job)) {
        if (job != nextJobMarker && !job->locked) ++going;
    }
    char format[kRemoveAllFormatSize];
    FormatText(format, "%s\n%s", GetString(MSG_REMOVE_ALL_WARNING), GetString(MSG_REMOVE_ALL_COUNT));
    const RawDoFmtArg args[] = {FormatArg(going)};
    if (!AskYesNoFormat(format, args)) return;
    BusyOn(TRUE);
    char kept[SPOOL_NAME_SIZE] = "";  // the last of those whose file stays
    LONG error = 0;
    for (Job* job = FirstJob(); job;) {
        Job* next = NextJob(job);
        if (job != nextJobMarker && !job->locked && !RemoveJob(job)) {
            error = IDOS->IoErr();
            std::strcpy(kept, job->fileName);
        }
        job = next;
    }
    RefreshJobList(TRUE);
    BusyOff();
    if (kept[0]) {
        IDOS->SetIoErr(error);
        ShowError(ShownJobName(kept));
    }
}

// UniqueSpoolName: the lowest running number whose spool file name no job
// of the queue has. Only the queue is asked, not the drawer: a file there
// without a job is found by the next start's scan.
void UniqueSpoolName(CONST_STRPTR jobName, STRPTR fileName) {
    char digits[12];
    for (LONG number = 0;; ++number) {
        // A number of more than three digits leaves less room for the name.
        FormatText(digits, "%03ld", number);
        char name[MAX_JOB_NAME_LENGTH + 1];
        SetJobName(name, jobName, MAX_JOB_NAME_LENGTH + 3 - static_cast<ULONG>(std::strlen(digits)));
        FormatSpoolName(fileName, number, name);
        if (!FindJob(fileName)) return;
    }
}
