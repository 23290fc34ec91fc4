// The print engine: which queued job goes to the printer next, its copies,
// the print delay, the retries while the printer is not ready, and the end
// of a job. Main task only; it talks to the spool server only through
// SpoolMessages.
//
// Design notes: the engine's states.
// | state                   | currentJob | delaying | printing | status text              |
// |-------------------------|------------|----------|----------|--------------------------|
// | idle                    | none       | 0        | 0        | "No print in progress"   |
// | delaying                | set        | 1        | 0        | "Delay printing"         |
// | waiting for the printer | set        | 0        | 0        | "Printer not ready !?"   |
// | printing                | set        | 0        | 1        | "%s (%ld/%ld) ... %ld%%" |
// - idle -> (StartNextJob finds a printable job) a print request goes out,
//   or delaying while a job still being spooled waits PRINTDELAY seconds.
// - delaying -> (more ticks than PRINTDELAY, or the file completed) the
//   request goes out.
// - a request accepted -> printing; refused -> waiting for the printer,
//   retried every 3 seconds until TIMEOUT, then idle with the marker at
//   the head of the queue.
// - printing -> (SPM_PRINTDONE) the next copy (idle, then the same job
//   again), or the job removed or, locked, held -> idle.
// - printing -> (SPM_PRINTDONE, failed at the device) waiting for the
//   printer: no copy is counted, the user is told why once per job, and
//   the job is retried from its start as for a printer that is not ready.
// - printing -> (SPM_PRINTDONE, its spooling failed) waiting for the
//   printer without a retry: the job's SPM_FILEDONE with count 0, which
//   the server sends next, removes it.
// - any state -> (RemoveJob, HoldCurrentJob, pausing a job that does not
//   print) idle, through DropCurrentJob. Pausing a printing job keeps it
//   printing, suspended at the server.
// Only print_engine.cpp writes the engine's state; the window and the job
// operations read it to decide what they offer.
#pragma once

#include "jobs/job.h"

extern struct Job* currentJob;
extern WORD printing;
extern WORD delaying;
extern ULONG progressBytes;
extern ULONG delayElapsed;
extern LONG notReadyTime;

// The status as UpdateStatus last worked it out, shown or not.
extern ULONG statusLevel;
extern ULONG statusMaximum;
extern char statusText[];

void StartNextJob();
void SendPrintRequest();
// A print at the server is aborted; printing and currentJob are cleared.
// TRUE when the abort went to the server, which answers it once it has
// let go of the file.
BOOL StopPrinting();
// The engine lets go of its current job, whatever state it is in: the
// delay and the retry stop, a print is aborted (TRUE, as StopPrinting);
// idle.
BOOL DropCurrentJob();
void RemoveJob(struct Job* job);
// HandleNotices' step for the server's answer to an abort of `fileName`:
// a removed job's file that waited for it goes now.
void SpoolFileReleased(CONST_STRPTR fileName);
void ToggleJobActive(struct Job* job);
void HoldCurrentJob();
void UpdateStatus();

// Request 0 of the timers expired: a delay tick or the retry.
void DelayTimerExpired();
// The reply of a print request.
void PrintRequestAnswered(WORD flag);
// SPM_PRINTDONE of `fileName`, printed whole.
void JobPrinted(CONST_STRPTR fileName);
// SPM_PRINTDONE of `fileName` that ended early: `flag` PRINT_FAILED with
// the DOS cause `error` (0: none named), or PRINT_SPOOL_FAILED.
void PrintFailed(CONST_STRPTR fileName, WORD flag, LONG error);
