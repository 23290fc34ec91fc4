// The job actions: the user's operations on the queue and its jobs, as
// the window's buttons, keys and menu items call them. Each takes no argument; those
// that act on a job take the selected job (selectedJob), which may be the
// next-job marker. All run in the main task.
#pragma once

#include "jobs/job.h"
#include "platform/types.h"

// Remove: the selected job and its spool file leave the queue, after a
// question when SAFEREMOVE is on or the job is locked. Nothing happens on
// the marker.
void RemoveSelectedJob();

// The operations behind the window's buttons and items on a given entry,
// for the window's selection and for the command port alike, so that
// both change the queue, the index save and the print engine the same
// way. Each refreshes the window's list as the window's own action does.
//
// `job` (never the marker) and its file leave the queue, locked or not.
// FALSE when its spool file could not be deleted: the job stays, paused,
// and IoErr says why.
BOOL RemoveQueuedJob(struct Job* job);
// `job` changes places with the entry above or below it; the selection
// stays on its entry.
void MoveJobUp(struct Job* job);
void MoveJobDown(struct Job* job);
// `job`'s copies become `count` (above 0); the copy in print is not taken
// back. On the marker, the copies of every job that arrives from now on.
void SetPrintCount(struct Job* job, LONG count);
// `job` gets the lowest free spool name of `name` (made one name of the
// spool drawer, at most 25 characters); FALSE, with IoErr, when the file
// cannot be renamed.
BOOL RenameJob(struct Job* job, CONST_STRPTR name);
// `job`'s lock, in its comment too.
void SetJobLocked(struct Job* job, WORD locked);
// A new job of `job`'s data above the marker, or NULL with IoErr (0 when
// only the record was missing: the file waits for the next start's scan).
struct Job* DuplicateJob(struct Job* job);

// What the window offers for an entry, and so what the port allows: Up
// not for the first entry, the job in print or the one right below it;
// Down not for the last entry or the job in print; Rename for a spooled
// raw job not in print; Duplicate for any spooled raw job.
BOOL JobMayMoveUp(const struct Job* job);
BOOL JobMayMoveDown(const struct Job* job);
BOOL JobMayBeRenamed(const struct Job* job);
BOOL JobMayBeDuplicated(const struct Job* job);

// Up and Down: the selected entry changes places with the one above or
// below it, and the selection goes with it. A job that comes up past the
// marker arrives paused; the marker going down releases the job it passes.
void MoveSelectedJobUp();
void MoveSelectedJobDown();

// Print count: asks for the selected job's copies; on the marker, the
// copies of every job that arrives from now on.
void ChangePrintCount();
// Rename: asks for a new visible name, which gets the lowest free number.
void RenameSelectedJob();
// Locked: the selected job's lock flips, in its comment too.
void ToggleSelectedJobLocked();
// Duplicate: a new job of the selected job's data, a hard link or (CD) a
// copy under the next free number of its name.
void DuplicateSelectedJob();
// Remove all: every job but the locked ones and the marker, after a
// warning; the job in print too.
void RemoveAllJobs();

// The spool file name "sw%03ld%s" of the lowest number that no job of the
// queue has (names compared ignoring case) for `jobName`, cut to what
// fits, into `fileName` of SPOOL_NAME_SIZE bytes.
void UniqueSpoolName(CONST_STRPTR jobName, STRPTR fileName);
