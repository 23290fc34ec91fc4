// The engine's state and every writer of it: the choice of the next job,
// the print request, the timer of the delay and the retry, the end of a
// print, the user's pause, hold and removal of a job, and the status
// worked out from the state (see the design notes in print_engine.h).
#include "printing/print_engine.h"

#include <cstring>

#include "capture/capture.h"
#include "core/catalog.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/message_ids.h"
#include "core/settings.h"
#include "core/spool_names.h"
#include "core/timer_service.h"
#include "core/wedge_table.h"
#include "jobs/index_file.h"
#include "jobs/job_journal.h"
#include "jobs/selection.h"
#include "platform/host.h"
#include "printing/datatypes_print.h"
#include "printing/delete_command.h"
#include "printing/scheduler.h"
#include "ui/app_presence.h"
#include "ui/job_list.h"
#include "ui/main_window.h"
#include "ui/requesters.h"
#include "ui/status_gauge.h"

#define FAILURE_TEXT_SIZE 256  // the text, translated too, a job name and a device name
#define STATUS_TEXT_SIZE 80

struct Job* currentJob = nullptr;
WORD printing = 0;
WORD delaying = 0;
ULONG progressBytes = 0;
ULONG delayElapsed = 0;
LONG notReadyTime = 0;
ULONG printerState = 0;
ULONG statusLevel = 0;
ULONG statusMaximum = 0;
char statusText[STATUS_TEXT_SIZE] = "";

namespace {

constexpr ULONG kRetrySeconds = 3;

bool failureTold = false;  // the user has heard why the current job failed

void Choose(Job* job) {
    currentJob = job;
    notReadyTime = 0;
    failureTold = false;
    if (printDelay == 0 || !JobIsSpooling(job)) {
        SendPrintRequest();
    } else {
        if (printDelay != -1) {
            delayElapsed = 0;
            StartTimer(TIMER_DELAY, 1);
        }
        delaying = 1;
    }
    UpdateStatus();
}

// The printer did not take the current job: retried every 3 seconds,
// until TIMEOUT ends the retries with the marker at the head.
void AwaitPrinter() {
    const LONG* timeout = SettingNumber(OPT_TIMEOUT);
    if (timeout && *timeout != 0 && notReadyTime >= *timeout) {
        ShowMessageId(MSG_PRINTER_NOT_READY);
        DetachJobList();
        MoveMarkerToHead();
        currentJob = nullptr;
        RefreshJobList(TRUE);
        appPresence.DropAppIcon();
    } else {
        StartTimer(TIMER_DELAY, kRetrySeconds);
        notReadyTime += kRetrySeconds;
    }
}

// "Printing 'NAME' failed at DEVICE: " and the DOS text of the cause, or
// the plain text of lost data when the device names none.
void TellPrintFailure(const Job* job, LONG error) {
    char text[FAILURE_TEXT_SIZE];
    FormatText(text, GetString(MSG_PRINT_FAILED), ShownJobName(job->fileName), wedgeTable[job->unit].outputName);
    if (error != 0) {
        IDOS->SetIoErr(error);
        ShowError(text);
    } else {
        ShowMessage("%s: %s", text, GetString(MSG_DATA_NOT_TAKEN));
    }
}

const char kPrintingFormat[] = "%s (%ld/%ld) ... %ld%%";

// A removed job's spool file that the server still has open: it goes when
// the server's answers to the aborts RemoveJob sent are back, so that the
// main loop never waits for the server to let go. One print and one spool
// per unit may hold a file, and the engine prints one job at a time.
struct HeldFile {
    WORD awaited;  // answers still to come; 0: the slot is free
    char fileName[SPOOL_NAME_SIZE];
};
HeldFile heldFiles[MAX_WEDGE_ENTRIES + 1];  // main process only

// Disposes of the spool file; a file that cannot be locked (none, or a
// datatypes job's, which lies elsewhere) is left alone.
void DisposeOfFile(CONST_STRPTR fileName) {
    BPTR lock = IDOS->Lock(fileName, SHARED_LOCK);
    if (!lock) return;
    IDOS->UnLock(lock);
    CONST_STRPTR command = SettingText(OPT_DELCOM);
    if (command && *command) {
        RunDeleteCommand(command, fileName);
    } else if (!IDOS->DeleteFile(fileName)) {
        ShowError(ShownJobName(fileName));
    }
    CountSpoolFileGone(fileName);  // its number may be free again
}

// The printer's state as far as its status tells, or none.
CONST_STRPTR PrinterStateText() {
    if (printerState & PRINTER_PAPER_OUT) return GetString(MSG_PAPER_OUT);
    if (printerState & PRINTER_OFF_LINE) return GetString(MSG_PRINTER_OFF_LINE);
    if (printerState & PRINTER_BUSY) return GetString(MSG_PRINTER_BUSY);
    return nullptr;
}

// The status text `base` of message `id`, with what the user may want to
// know beside it: the printer's state when it is not ready, the schedule
// while nothing prints.
void FormatStatusAddition(STRPTR text, ULONG size, CONST_STRPTR base, LONG id) {
    CONST_STRPTR state = id == MSG_PRINTER_NOT_READY ? PrinterStateText() : nullptr;
    if (state) {
        FormatText(text, size, "%s (%s)", base, state);
    } else if (id == MSG_NO_PRINT_IN_PROGRESS && ScheduleRunning()) {
        char held[STATUS_TEXT_SIZE];
        FormatText(held, sizeof held, GetString(MSG_HELD_UNTIL), static_cast<CONST_STRPTR>(scheduleTime));
        FormatText(text, size, "%s - %s", base, held);
    } else {
        FormatText(text, size, "%s", base);
    }
}

// Whether nobody has the file open now (or there is none).
bool NobodyHolds(CONST_STRPTR fileName) {
    BPTR lock = IDOS->Lock(fileName, SHARED_LOCK);
    if (!lock) return true;
    bool alone = IDOS->ChangeMode(CHANGE_LOCK, lock, EXCLUSIVE_LOCK);
    IDOS->UnLock(lock);
    return alone;
}

// The file once the server has answered `awaited` aborts of it; at once
// when there are none, when the server has let go already, or when no
// slot is free.
void DisposeWhenReleased(CONST_STRPTR fileName, WORD awaited) {
    HeldFile* slot = nullptr;
    if (awaited != 0 && !NobodyHolds(fileName)) {
        for (HeldFile& held : heldFiles) {
            if (held.awaited == 0) {
                slot = &held;
                break;
            }
        }
    }
    if (!slot) {
        DisposeOfFile(fileName);
        return;
    }
    slot->awaited = awaited;
    std::strcpy(slot->fileName, fileName);
}

}  // namespace

void StartNextJob() {
    if (HostShutdownRequested()) return;  // the machine ends: every job keeps its place
    bool markerPassed = false;
    for (Job* job = FirstJob(); job;) {
        Job* next = NextJob(job);
        if (job == nextJobMarker) {
            markerPassed = true;
        } else if (job->sourceDir) {
            if (!datatypeJob) StartDatatypeJob(job);
        } else if (!currentJob && job->active && !markerPassed && job->unit < deviceCount) {
            Choose(job);
        }
        job = next;
    }
}

void SendPrintRequest() {
    if (!currentJob) return;
    SpoolMessage* message = CreateSpoolMessage(SPM_PRINT, currentJob->unit, currentJob->fileName);
    if (!message) return;  // the job stays current until removed, held or paused
    const WedgeEntry& entry = wedgeTable[currentJob->unit];
    message->deviceName = entry.outputName;
    message->deviceUnit = entry.outputUnit;
    if (SettingOn(OPT_FASTPAR) && fastParAvailable && IUtility->Stricmp(entry.outputName, "parallel.device") == 0 &&
        entry.outputUnit == 0) {
        message->deviceName = "fastpar.device";
    }
    BusyOn(TRUE);
    CallSpoolServer(message);
    BusyOff();
}

BOOL StopPrinting() {
    BOOL sent = printing && SendToSpoolServer(SPM_ABORTPRINT, currentJob->unit, currentJob->fileName, 0);
    printing = 0;
    currentJob = nullptr;
    return sent;
}

BOOL DropCurrentJob() {
    delaying = 0;
    StopTimer(TIMER_DELAY);
    BOOL sent = StopPrinting();
    UpdateStatus();
    return sent;
}

void DelayTimerExpired() {
    if (!delaying) {
        SendPrintRequest();  // the retry
        return;
    }
    delayElapsed += 1;
    if (delayElapsed <= static_cast<ULONG>(printDelay)) {
        StartTimer(TIMER_DELAY, 1);
        UpdateStatus();
    } else {
        SendPrintRequest();
    }
}

// A job whose spool file was deleted behind the program's back can never
// print: it leaves the queue, so that the jobs behind it go on, and only
// then is the user told, while they print.
void DropVanishedJob(Job* job) {
    RecordJobEvent(JOURNAL_FAILED, job->fileName, nullptr, ERROR_OBJECT_NOT_FOUND);
    DropCurrentJob();
    DetachJobList();
    UnlinkJob(job);
    if (job->sourceDir) IDOS->UnLock(job->sourceDir);
    char name[SPOOL_NAME_SIZE];
    std::strcpy(name, ShownJobName(job->fileName));
    FreeMemory(job);
    ScheduleIndexSave();
    StartNextJob();
    RefreshJobList(TRUE);
    appPresence.DropAppIcon();
    IDOS->SetIoErr(ERROR_OBJECT_NOT_FOUND);
    ShowError(name);
}

void PrintRequestAnswered(WORD flag, ULONG state) {
    if (!currentJob) return;
    printerState = flag == 1 ? state : 0;
    if (flag == PRINT_FILE_GONE) {
        DropVanishedJob(currentJob);
        return;
    }
    if (flag == 0) {
        printing = 1;
        progressBytes = 0;
    } else {
        AwaitPrinter();
    }
    delaying = 0;
    UpdateStatus();
}

void PrintFailed(CONST_STRPTR fileName, WORD flag, LONG error) {
    Job* job = FindJob(fileName);
    if (!job || job != currentJob) return;
    printing = 0;
    if (flag == PRINT_FAILED) {
        if (!failureTold) TellPrintFailure(job, error);
        failureTold = true;
        AwaitPrinter();
    }
    UpdateStatus();
}

void JobPrinted(CONST_STRPTR fileName) {
    BusyOn(TRUE);
    Job* job = FindJob(fileName);
    selectedJob = job;
    if (job) {
        job->copyNumber += 1;
        if (job == currentJob) printing = 0;  // the server has ended the print
        bool lastCopy = job->copyNumber > job->printCount;
        if (lastCopy) RecordJobEvent(JOURNAL_PRINTED, job->fileName);
        if (!lastCopy) {
            if (job == currentJob) DropCurrentJob();  // the next start takes the same job again
        } else if (!job->locked) {
            if (!RemoveJob(job)) ShowError(ShownJobName(fileName));  // it stays, paused, not printed again
        } else {
            job->copyNumber = 1;
            SetJobActive(job, 0);
            if (job == currentJob) DropCurrentJob();
        }
        StartNextJob();
        RefreshJobList(TRUE);
    }
    BusyOff();
}

BOOL PrintProgress(ULONG bytes) {
    if (!currentJob) return FALSE;
    progressBytes = bytes;
    return TRUE;
}

void SpoolFileCompleted() {
    if (printDelay == 0 || !currentJob || printing) return;
    StopTimer(TIMER_DELAY);
    SendPrintRequest();
    UpdateStatus();
}

void SetJobActive(struct Job* job, WORD active) {
    job->active = active;
}

void ToggleJobActive(struct Job* job) {
    SetJobActive(job, job->active ? 0 : 1);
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
    SetJobActive(currentJob, 0);
    DropCurrentJob();
    StartNextJob();
    RefreshJobList(TRUE);
}

// The job's spool file goes with it, to DELCOM or deleted.
// Deletes the spool file of a job the server does not hold; TRUE when it
// is gone (or DELCOM takes it, or it was gone already), FALSE with IoErr
// set when it stays.
bool DeleteFileAtOnce(const Job* job) {
    CONST_STRPTR command = SettingText(OPT_DELCOM);
    if (command && *command) return true;
    if (IDOS->DeleteFile(job->fileName)) {
        CountSpoolFileGone(job->fileName);
        return true;
    }
    return IDOS->IoErr() == ERROR_OBJECT_NOT_FOUND;
}

BOOL RemoveJob(struct Job* job) {
    if (!job || job == nextJobMarker || job->locked) return FALSE;
    // The current job's file may be the server's already: a print request is out.
    bool serverHolds = JobIsSpooling(job) || job == currentJob;
    if (!serverHolds && !job->sourceDir && !DeleteFileAtOnce(job)) {
        LONG error = IDOS->IoErr();
        if (job == currentJob) DropCurrentJob();
        SetJobActive(job, 0);
        IDOS->SetIoErr(error);
        return FALSE;
    }
    RecordJobEvent(JOURNAL_REMOVED, job->fileName);
    WORD aborts = 0;
    if (JobIsSpooling(job) && SendToSpoolServer(SPM_ABORTSPOOL, job->unit, job->fileName, 0)) ++aborts;
    if (job == currentJob && DropCurrentJob()) ++aborts;
    DetachJobList();  // the callers show the list again
    UnlinkJob(job);
    if (job == datatypeJob) AbortDatatypePrint();
    DisposeWhenReleased(job->fileName, aborts);
    if (job->sourceDir) IDOS->UnLock(job->sourceDir);
    FreeMemory(job);
    ScheduleIndexSave();
    appPresence.DropAppIcon();
    return TRUE;
}

// The state as a level, a maximum and a text, worked out always so that
// the state can be read while no window shows it, and drawn into the
// gauge of the open window.
void UpdateStatus() {
    if (delaying) {
        statusLevel = delayElapsed;
        statusMaximum = static_cast<ULONG>(printDelay);
    } else if (printing) {
        statusLevel = progressBytes;
        statusMaximum = currentJob->size;
    } else {
        statusLevel = statusMaximum = 0;
    }
    LONG percent = statusMaximum ? static_cast<LONG>(static_cast<UQUAD>(statusLevel) * 100 / statusMaximum) : 0;
    if (printing) {
        // a visible name of at most 26 characters and three numbers fit
        FormatText(statusText, kPrintingFormat, ShownJobName(currentJob->fileName), LONG(currentJob->copyNumber),
                   LONG(currentJob->printCount), percent);
    } else {
        LONG id = !currentJob ? MSG_NO_PRINT_IN_PROGRESS : delaying ? MSG_DELAY_PRINTING : MSG_PRINTER_NOT_READY;
        FormatStatusAddition(statusText, STATUS_TEXT_SIZE, GetString(id), id);
    }
    if (mainWindow) SetStatusGauge(statusLevel, statusMaximum, statusText);
}

void SpoolFileReleased(CONST_STRPTR fileName) {
    for (HeldFile& held : heldFiles) {
        if (held.awaited == 0 || !SameSpoolName(held.fileName, fileName)) continue;
        if (--held.awaited == 0) DisposeOfFile(held.fileName);
        return;
    }
}
