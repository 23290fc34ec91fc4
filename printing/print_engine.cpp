// The engine's state, the choice of the next job, the print request, the
// timer of the delay and the retry, and the end of a print (see the design
// notes in print_engine.h).
#include "printing/print_engine.h"

#include "capture/capture.h"
#include "core/catalog.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/message_ids.h"
#include "core/settings.h"
#include "core/timer_service.h"
#include "core/wedge_table.h"
#include "jobs/job_journal.h"
#include "jobs/selection.h"
#include "printing/datatypes_print.h"
#include "ui/app_icon.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

#define FAILURE_TEXT_SIZE 256  // the text, translated too, a job name and a device name

struct Job* currentJob = nullptr;
WORD printing = 0;
WORD delaying = 0;
ULONG progressBytes = 0;
ULONG delayElapsed = 0;
LONG notReadyTime = 0;

namespace {

constexpr ULONG kRetrySeconds = 3;

bool failureTold = false;  // the user has heard why the current job failed

void Choose(Job* job) {
    currentJob = job;
    notReadyTime = 0;
    failureTold = false;
    if (printDelay == 0 || job->size != 0) {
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
        MoveMarkerToHead();
        currentJob = nullptr;
        RefreshJobList(TRUE);
        DropAppIcon();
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

}  // namespace

void StartNextJob() {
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

void StopPrinting() {
    if (printing) SendToSpoolServer(SPM_ABORTPRINT, currentJob->unit, currentJob->fileName, 0);
    printing = 0;
    currentJob = nullptr;
}

void DropCurrentJob() {
    delaying = 0;
    StopTimer(TIMER_DELAY);
    StopPrinting();
    UpdateStatus();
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

void PrintRequestAnswered(WORD flag) {
    if (!currentJob) return;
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
            RemoveJob(job);
        } else {
            job->copyNumber = 1;
            job->active = 0;
            if (job == currentJob) DropCurrentJob();
        }
        StartNextJob();
        RefreshJobList(TRUE);
    }
    BusyOff();
}
