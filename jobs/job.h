// One queued print job, and the queue: JobList, which always holds the
// next-job marker.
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
    BPTR sourceDir;    // drawer of a file printed through datatypes; 0 for spool jobs
    WORD active;       // may be printed
    UWORD copyNumber;  // the copy to print next, from 1
    UWORD printCount;  // copies to print
    UWORD unit;        // spool.device unit that produced the job
    WORD locked;       // kept, stopped, when all copies are printed
    char dateText[LEN_DATSTRING];
    char timeText[LEN_DATSTRING];
    char fileName[SPOOL_NAME_SIZE];  // spool file name, no path; changed in the list only by SetJobFileName
    struct Job* sameHash;            // the next job of JobList in its file name's bucket (job.cpp)
};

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

// A zero-filled Job from the program's pool, not yet in the list; NULL when
// memory is short. Freed with FreeMemory.
struct Job* AllocateJob();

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
