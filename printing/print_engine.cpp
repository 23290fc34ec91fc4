// The engine's state, the choice of the next job, the print request and
// the timer of the delay and the retry (see the design notes in
// print_engine.h).
#include "printing/print_engine.h"

#include <strings.h>

#include <cstring>

#include "capture/interception.h"
#include "capture/spool_message.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/timer_service.h"
#include "core/wedge_table.h"
#include "printing/datatypes_print.h"
#include "ui/app_icon.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

struct Job* currentJob = nullptr;
WORD printing = 0;
WORD delaying = 0;
ULONG progressBytes = 0;
ULONG delayElapsed = 0;
LONG notReadyTime = 0;

namespace {

constexpr ULONG kRetrySeconds = 3;

SpoolMessage* NewMessage(UWORD command, const Job* job) {
    auto* message = reinterpret_cast<SpoolMessage*>(CreateMessage(notifyPort, sizeof(SpoolMessage)));
    if (!message) return nullptr;
    message->command = command;
    message->unit = job->unit;
    std::memcpy(message->fileName, job->fileName, SPOOL_NAME_SIZE - 1);
    message->fileName[SPOOL_NAME_SIZE - 1] = '\0';
    return message;
}

void Choose(Job* job) {
    currentJob = job;
    notReadyTime = 0;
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

}  // namespace

BOOL SendToServer(UWORD command, const struct Job* job, WORD flag) {
    if (!spoolDevice) return FALSE;
    SpoolMessage* message = NewMessage(command, job);
    if (!message) return FALSE;
    message->flag = flag;
    IExec->PutMsg(&spoolDevice->controlPort, &message->message);
    return TRUE;
}

void StartNextJob() {
    bool markerPassed = false;
    for (Job* job = FirstJob(); job;) {
        Job* next = NextJob(job);
        if (job == nextJobMarker) {
            markerPassed = true;
        } else if (job->sourceDir) {
            if (!datatypesJob) StartDatatypesPrint(job);
        } else if (!currentJob && job->active && !markerPassed && job->unit < deviceCount) {
            Choose(job);
        }
        job = next;
    }
}

void SendPrintRequest() {
    if (!currentJob || !spoolDevice) return;
    SpoolMessage* message = NewMessage(SPM_PRINT, currentJob);
    if (!message) return;  // the job stays current until removed, held or paused
    const WedgeEntry& entry = wedgeTable[currentJob->unit];
    message->deviceName = entry.outputName;
    message->deviceUnit = entry.outputUnit;
    if (SettingOn(OPT_FASTPAR) && fastParAvailable && strcasecmp(entry.outputName, "parallel.device") == 0 &&
        entry.outputUnit == 0) {
        message->deviceName = "fastpar.device";
    }
    IExec->PutMsg(&spoolDevice->controlPort, &message->message);
    BusyOn(TRUE);
    Task* server = &spoolDevice->server->pr_Task;
    BYTE oldPriority = IExec->SetTaskPri(server, 0);
    WaitForReply(&message->message);
    IExec->SetTaskPri(server, oldPriority);
    BusyOff();
    // The reply stays in notifyPort; the main loop handles it there.
    IExec->Signal(IExec->FindTask(nullptr), spoolSignal);
}

void StopPrinting() {
    if (printing) SendToServer(SPM_ABORTPRINT, currentJob, 0);
    printing = 0;
    currentJob = nullptr;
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
        const LONG* timeout = SettingNumber(OPT_TIMEOUT);
        if (timeout && *timeout != 0 && notReadyTime >= *timeout) {
            ShowMessageId(MSG_PRINTER_NOT_READY);
            IExec->Remove(reinterpret_cast<Node*>(&nextJobMarker->node));
            IExec->AddHead(&JobList, reinterpret_cast<Node*>(&nextJobMarker->node));
            currentJob = nullptr;
            RefreshJobList(TRUE);
            DropAppIcon();
        } else {
            StartTimer(TIMER_DELAY, kRetrySeconds);
            notReadyTime += kRetrySeconds;
        }
    }
    delaying = 0;
    UpdateStatus();
}
