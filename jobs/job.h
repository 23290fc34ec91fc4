// One queued print job, and the queue: JobList, which always holds the
// next-job marker.
//
// A job's life, step by step, with the function and the task of each:
// - spool: a program prints through spool.device; the spool server
//   process (capture/spooling.cpp, HandleWrite) makes the file
//   "sw%03ld%s" in the spool drawer and sends SPM_NEWFILE; the main task
//   (printing/handle_notices.cpp, NewFile) makes the record with NewJob
//   above the marker and writes its comment (WriteJobComment). At the
//   close the server sends SPM_FILEDONE with the size (HandleClose), and
//   FileDone sets size: JobIsSpooling is over. Print files (QueueFiles)
//   and Duplicate (DuplicateJob) make jobs the same way in the main task.
// - index: every change of the queue starts the deferred save
//   (ScheduleIndexSave); after INDEX_SAVE_DELAY seconds the main task's
//   timer handler writes ".index" (SaveIndex, jobs/index_write.cpp).
// - scan: at start-up (startup.cpp, ReadIndex) the main task restores the
//   queue below the marker from ".index" (jobs/index_read.cpp) or, when
//   it cannot be trusted, by a scan of the spool files' comments
//   (ScanSpoolDrawer, jobs/drawer_scan.cpp); index_file.h says what a
//   restart keeps and resets.
// - print: the print engine (printing/print_engine.cpp, main task) picks
//   the first active job above the marker (StartNextJob), sends SPM_PRINT
//   (SendPrintRequest), and the server process prints the file and
//   answers SPM_PRINTDONE (JobPrinted, PrintFailed); a job with a
//   sourceDir prints through datatypes instead (printing/datatypes_print).
// - remove: after its last copy, or by the user (RemoveQueuedJob,
//   RemoveAllJobs), the engine's RemoveJob unlinks the record, frees it
//   and gives its file to DELCOM or deletes it; a locked job stays,
//   paused with its first copy next.
//
// List order is print order. The print engine looks only at the jobs above
// the marker, from the head down; new jobs are inserted directly above it;
// jobs restored at start-up are appended at the tail, below it, and wait
// until the user moves them or the marker. The marker is a Job too, with
// size 0 and an empty file name, so that no file-name search finds it and
// no comment or index line is written for it; its print count and active
// flag are the defaults of every new job.
#pragma once

#include "core/spool_names.h"
#include "platform/dos.h"
#include "platform/exec.h"

struct Job {
    struct MinNode node;  // links in JobList
    ULONG size;           // spool file size; 0 for the marker, datatypes jobs, unfinished or empty spool jobs
    struct DateStamp created;
    BPTR sourceDir;           // drawer of a file printed through datatypes; 0 for spool jobs
    CONST_STRPTR sourceName;  // that file's own name, held behind the record; NULL for spool jobs
    WORD active;              // may be printed
    UWORD copyNumber;         // the copy to print next, from 1
    UWORD printCount;         // copies to print
    UWORD unit;               // spool.device unit that produced the job
    WORD locked;              // kept, stopped, when all copies are printed
    WORD incomplete;          // its data was cut off (the machine ended while it spooled): paused, not whole
    char dateText[LEN_DATSTRING];
    char timeText[LEN_DATSTRING];
    char fileName[SPOOL_NAME_SIZE];  // spool file name, no path; changed in the list only by SetJobFileName
    struct Job* sameHash;            // the next job of JobList in its file name's bucket (job.cpp)
};

// The queue: the main task's. Changed through this header's functions and
// the job operations of printing/ (job_actions.cpp, job_files.cpp,
// print_engine.cpp); the spool server and the client tasks never see it.
// The list view's row hook (ui/job_row.cpp) reads the shown jobs also on
// the input task, so the list changes only while it is detached from the
// window (ui/job_list.h).
extern struct List JobList;
extern struct Job* nextJobMarker;

// Makes JobList an empty list; nextJobMarker becomes none.
void InitJobList();
// The queue's end with the program's: every job, the marker too, is freed
// with the drawer lock a datatypes job holds, and JobList is empty (also
// when it was never made).
void FreeJobList();

// Allocates the marker (copies from PRINTCOUNT, active unless PAUSED, its
// text "<< Next Job >>" behind five NULs) and puts it at the head of the
// empty JobList; NULL when memory is short.
struct Job* CreateMarker();

// The one maker of job records: a job of the spool file `fileName` (cut
// to SPOOL_NAME_SIZE - 1 characters), not yet in the list, with its first
// copy next, `printCount` copies and `active` as given; size, date, unit,
// lock and source drawer are zero for the maker to fill in. NULL when
// memory is short. Freed with FreeMemory.
//
// Who makes which: the spool server's new file (NewFile) and Print files
// take the marker's copies and active flag, a duplicate the marker's flag
// and one copy, the index's jobs their copies paused, the scan's their
// copies active.
struct Job* NewJob(CONST_STRPTR fileName, UWORD printCount, WORD active);
// NewJob for a file that Print files queues for datatypes: its
// `sourceName` is a copy of `name` in the record's own block, so that the
// file is loaded by the name it has, whatever its spool name makes of it,
// and goes with the record.
struct Job* NewDatatypeJob(CONST_STRPTR fileName, CONST_STRPTR name, UWORD printCount, WORD active);

// A spool job whose file the spool server is still writing: no size yet
// and no source drawer. The marker is never one.
BOOL JobIsSpooling(const struct Job* job);

// The first job in list order whose fileName names the same file as
// `name` (SameSpoolName), or NULL. The marker's empty file name is never
// matched. The list keeps its jobs by file name as well, so this asks a
// few jobs, not every one.
struct Job* FindJob(CONST_STRPTR name);

// Gives `job` the file name `name` (a spool file name); a job in JobList
// stays findable under its new name.
void SetJobFileName(struct Job* job, CONST_STRPTR name);

// Walking the list: the head job (the marker at least) and the job after
// `job`, NULL past the tail.
struct Job* FirstJob();
struct Job* NextJob(struct Job* job);

// The number of entries of JobList, the marker among them (kept, not
// counted); the position of `job` among them from 0 (that number when it
// is not there).
LONG EntryCount();
LONG EntryPosition(const struct Job* job);

// The queue's changes. Every change of JobList goes through these, so the
// marker and the selection stay right.
//
// A new job goes directly above the marker, and prints in its turn.
void InsertNewJob(struct Job* job);
// A restored job goes to the tail, below the marker, and waits.
void AppendJob(struct Job* job);
// The marker goes to the head: no job is printable until the user moves
// the marker or jobs.
void MoveMarkerToHead();
// Takes `job` (never the marker) out of JobList and moves the selection
// off it; the caller frees it.
void UnlinkJob(struct Job* job);
// `job` and the entry after it change places (either may be the marker);
// nothing happens at the tail. The selection is the caller's to move.
void SwapWithNext(struct Job* job);
