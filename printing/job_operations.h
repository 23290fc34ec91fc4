// The user's operations on the queue and its jobs, as the window's
// buttons, keys and menu items call them. Each takes no argument; those
// that act on a job take the selected job (selectedJob), which may be the
// next-job marker. All run in the main task.
#pragma once

#include "jobs/job.h"
#include "platform/types.h"
#include "platform/wbarg.h"

// Remove: the selected job and its spool file leave the queue, after a
// question when SAFEREMOVE is on or the job is locked. Nothing happens on
// the marker.
void RemoveSelectedJob();

// Up and Down: the selected entry changes places with the one above or
// below it, and the selection goes with it. A job that comes up past the
// marker arrives paused; the marker going down releases the job it passes.
void MoveSelectedJobUp();
void MoveSelectedJobDown();

// About: the program's name and version.
void ShowAbout();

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
// Save as: the selected job's file copied to a file the user chooses,
// with a project icon when CREATEICONS is on.
void SaveSelectedJobAs();

// The spool file name "sw%03ld%s" of the lowest number that no job of the
// queue has (names compared ignoring case) for `jobName`, cut to what
// fits, into `fileName` of SPOOL_NAME_SIZE bytes.
void UniqueSpoolName(CONST_STRPTR jobName, STRPTR fileName);

// Print files: the files the user chooses go into the queue.
void PrintFiles();
// Puts the files of `args` (drawer locks and names; a drawer, with no
// name, is skipped) directly above the marker: a saved spool file as a
// copy in the spool drawer with its comment's unit, copies and lock, any
// other file as a datatypes job that keeps it where it is.
void QueueFiles(const struct WBArg* args, LONG count);

// PrinterPrefs: the program PP names, started for the user.
void StartPrinterPrefs();
// Load config: the printer commands of a configuration file the user
// chooses, and the menus built anew with them.
void LoadConfiguration();
// A printer command of the Commands menu: the menu item's user data.
void SendPrinterCommand(APTR command);
