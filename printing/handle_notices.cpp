// The notice handler of the main process.
#include "printing/handle_notices.h"

#include "capture/capture.h"
#include "core/catalog.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/message_ids.h"
#include "jobs/index_file.h"
#include "jobs/job_comment.h"
#include "jobs/job_dates.h"
#include "jobs/job_journal.h"
#include "jobs/selection.h"
#include "platform/host.h"
#include "printing/print_engine.h"
#include "ui/app_presence.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

// Turns the messages waiting at the notice port into changes of the job queue and the print
// engine. HandleNotices drains the port, and HandleNotice picks the action by command, then
// replies to or frees the message. New files get or update a job record, and finished ones receive
// their size or leave the queue when they are empty.
#define SPOOL_FAILURE_TEXT_SIZE 256  // the text, translated too, and a job name

namespace {

// What notices changed but is not yet shown. Notices that stand together
// in notifyPort are shown once, after the last of them: a print in small
// chunks sends thousands of progress notices a second, and a burst of
// small jobs two notices each, and drawing the gauge or the visible rows
// of a long list once per notice would hold the main task longer than the
// work itself. Main task only.
bool progressPending = false;
bool queuePending = false;  // the job list and the AppIcon

void ShowPending() {
    if (queuePending) {
        queuePending = false;
        RefreshJobList(TRUE);
        appPresence.UpdateAppIcon();
    }
    if (progressPending) {
        progressPending = false;
        UpdateStatus();
    }
}

void NewFile(const SpoolMessage* notice) {
    DetachJobList();
    Job* job = FindJob(notice->fileName);
    if (job) {
        SetJobDate(job, &notice->date);
    } else {
        job = NewJob(notice->fileName, nextJobMarker->printCount, nextJobMarker->active);
        if (!job) return;  // the file stays in the drawer for the next start's scan
        SetJobDate(job, &notice->date);
        InsertNewJob(job);
    }
    job->unit = notice->unit;
    WriteJobComment(job);
    RecordJobEvent(JOURNAL_SPOOLED, job->fileName);
    StartNextJob();
    queuePending = true;
}

// "Spooling 'NAME' failed: " and the DOS text of the cause; nothing when
// the job failed without one (it was removed, or its client gave up).
void TellSpoolFailure(const Job* job, LONG error) {
    if (error == 0) return;
    char text[SPOOL_FAILURE_TEXT_SIZE];
    FormatText(text, GetString(MSG_SPOOL_FAILED), ShownJobName(job->fileName));
    // ShowError takes the cause from IoErr, so it is set last, after the text has been formatted.
    IDOS->SetIoErr(error);
    ShowError(text);
}

void FileDone(const SpoolMessage* notice) {
    BusyOn(TRUE);
    if (Job* job = FindJob(notice->fileName)) {
        if (notice->count == 0) ShowPending();  // what came before shows while a requester may
        DetachJobList();
        job->size = notice->count;
        if (notice->count == 0) {  // nothing usable was spooled
            TellSpoolFailure(job, notice->error);
            RecordJobEvent(JOURNAL_FAILED, job->fileName, nullptr, notice->error);
            job->locked = 0;
            selectedJob = job;
            if (!RemoveJob(job)) ShowError(ShownJobName(notice->fileName));
            StartNextJob();
            RefreshJobList(TRUE);
        } else {
            // A job whose spooling ends while the host shuts the machine
            // down was cut off by it: it keeps its INCOMPLETE mark.
            if (HostShutdownRequested()) job->incomplete = 1;
            WriteJobComment(job);
            SpoolFileCompleted();
            queuePending = true;
        }
    }
    ScheduleIndexSave();
    BusyOff();
}

// HandleNotice but for the drawing of what changed; a notice to reply is
// added to `answered` when there is one.
void TakeInNotice(struct Message* message, struct List* answered) {
    auto* notice = reinterpret_cast<SpoolMessage*>(message);
    switch (notice->command) {
        case SPM_PRINT:
            PrintRequestAnswered(notice->flag, notice->count);
            break;
        case SPM_PRINTDONE:
            if (notice->flag == PRINT_DONE) {
                JobPrinted(notice->fileName);
            } else {
                PrintFailed(notice->fileName, notice->flag, notice->error);
            }
            break;
        case SPM_NEWFILE:
            NewFile(notice);
            break;
        case SPM_FILEDONE:
            FileDone(notice);
            break;
        case SPM_ABORTPRINT:
        case SPM_ABORTSPOOL:  // our own, answered
            SpoolFileReleased(notice->fileName);
            break;
        case SPM_PROGRESS:
            if (PrintProgress(notice->count)) progressPending = true;
            break;
        default:
            break;
    }
    if (message->mn_Node.ln_Type == NT_MESSAGE && answered) {
        IExec->AddTail(answered, &message->mn_Node);
    } else if (message->mn_Node.ln_Type == NT_MESSAGE) {
        IExec->ReplyMsg(message);
    } else {
        FreeMemory(message);
    }
}

}  // namespace

void HandleNotice(struct Message* message) {
    TakeInNotice(message, nullptr);
    ShowPending();
}

void HandleNotices() {
    List standing;
    List answered;
    IExec->NewList(&standing);
    IExec->NewList(&answered);
    for (;;) {
        TakeNotices(&standing);
        if (IsListEmpty(&standing)) break;
        while (Node* node = IExec->RemHead(&standing)) TakeInNotice(reinterpret_cast<Message*>(node), &answered);
        ReplyNotices(&answered);
    }
    ShowPending();
}
