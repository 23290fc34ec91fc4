// Printing a queued file through datatypes: the file is loaded as a
// datatypes object, which prints itself through printer.device on a
// process of its own. With the interception on, its output comes back as
// a spool job named after the file, which takes over the job's record.
//
// Design notes: the running datatypes print (main task only).
// - none: datatypeJob NULL, datatypeSignal 0, nothing open.
//   StartDatatypeJob (StartNextJob's step for a job with a sourceDir)
//   calls StartDatatypePrint -> started; a failed start is ended at once
//   (EndDatatypePrint) and its job removed -> none.
// - started: the notification window, the port, the printer request, the
//   open printer.device and the object exist; the job has lost its
//   sourceDir and counts as a raw job still being spooled, which the
//   captured spool job's SPM_NEWFILE takes over. The end comes as the
//   object's notice at the window: DatatypePrintSignalled -> none; or
//   RemoveJob aborts it: AbortDatatypePrint, which waits for that notice
//   -> none.
// A job whose print ended without a spool file of its name has nothing
// left to print and leaves the queue.
#pragma once

#include "jobs/job.h"

// Written by datatypes_print.cpp, main task only; the print's own process
// knows only its object.
// The job of the running datatypes print, or NULL when none runs.
extern struct Job* datatypeJob;
// The notification window's signal; 0 while no print runs.
extern ULONG datatypeSignal;

// StartNextJob's step for `job`, a job with a sourceDir, while no
// datatypes print runs: starts its print, and removes the job when the
// start failed. The main loop serves what follows: the captured file's
// notice and the print's end.
void StartDatatypeJob(struct Job* job);

// Starts printing `job`; nonzero when the print has started. On 0 the
// user has been told why, and EndDatatypePrint releases what was made.
LONG StartDatatypePrint(struct Job* job);
// Releases everything of the running print; safe when nothing or only
// part of it exists, and when repeated.
void EndDatatypePrint();
// RemoveJob's end of the running print: aborted, and its notice awaited
// before the object goes.
void AbortDatatypePrint();
// The main loop's handler of datatypeSignal: the print has ended.
void DatatypePrintSignalled();
