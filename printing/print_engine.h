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
//   the head of the queue; refused for a spool file that is gone -> idle,
//   the job out of the queue and the next one started.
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
// Only print_engine.cpp writes the engine's state and a job's active flag
// (NewJob sets its first value); the window and the job operations read
// the state to decide what they offer, and change it through the
// functions below.
#pragma once

#include "jobs/job.h"

// The engine's state: written by print_engine.cpp alone, in the main
// task; read by the main task alone (the window, the job operations, the
// main loop's quit rule). The spool server learns of it only by message.
extern struct Job* currentJob;  // the job the engine works on, or NULL
extern WORD printing;           // the server prints currentJob (not the printing/ folder)
extern WORD delaying;           // currentJob waits for PRINTDELAY
extern ULONG progressBytes;     // of currentJob, as SPM_PROGRESS last told
extern ULONG delayElapsed;      // seconds of the delay so far
extern LONG notReadyTime;       // seconds the printer has refused currentJob
extern ULONG printerState;      // the PRINTER_ bits of the latest refusal

// The status as UpdateStatus last worked it out, shown or not; the same
// owner and readers.
extern ULONG statusLevel;
extern ULONG statusMaximum;
extern char statusText[];

// The first printable job above the marker becomes the current job, when
// none is; any datatypes job of the queue starts when none prints.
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
// `job` (not the marker, not a locked one) leaves the queue, and its
// spool file goes to DELCOM or is deleted; a spooling job is aborted at
// the server, the current one dropped. A file the server still has open
// goes once the server has answered those aborts. A file that cannot be
// deleted (a drawer the user may not write) keeps its job in the queue,
// paused, for it would come back at the next start, and print again:
// FALSE, with the DOS error in IoErr for the caller to tell.
BOOL RemoveJob(struct Job* job);
// HandleNotices' step for the server's answer to an abort of `fileName`:
// a removed job's file that waited for it goes now.
void SpoolFileReleased(CONST_STRPTR fileName);
// `job` paused or activated: the current job is paused at the server while
// it prints, dropped while it waits.
void ToggleJobActive(struct Job* job);
// `job`'s active flag alone, the engine not told: for a job that is not
// the current one, or for many at once (the scheduler), after which the
// caller starts the next job.
void SetJobActive(struct Job* job, WORD active);
// The current job paused with its first copy next, and dropped.
void HoldCurrentJob();
void UpdateStatus();

// SPM_PROGRESS: `bytes` of the current job are printed; TRUE when they
// were counted (there is a current job). Showing them (UpdateStatus) is
// the caller's, once for the notices that came together.
BOOL PrintProgress(ULONG bytes);
// SPM_FILEDONE of a spool file with data: a job waiting for its delay (or
// for the printer) is sent at once, as the delay waited for a file that is
// now complete.
void SpoolFileCompleted();

// Request 0 of the timers expired: a delay tick or the retry.
void DelayTimerExpired();
// The reply of a print request. A job whose spool file is gone
// (PRINT_FILE_GONE) leaves the queue, locked or not, and the user is told.
// With flag 1 (not taken), `printerState` holds the PRINTER_ bits of the
// printer's status that the status line names.
void PrintRequestAnswered(WORD flag, ULONG printerState);
// SPM_PRINTDONE of `fileName`, printed whole.
void JobPrinted(CONST_STRPTR fileName);
// SPM_PRINTDONE of `fileName` that ended early: `flag` PRINT_FAILED with
// the DOS cause `error` (0: none named), or PRINT_SPOOL_FAILED.
void PrintFailed(CONST_STRPTR fileName, WORD flag, LONG error);
