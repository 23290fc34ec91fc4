// The job files: files from outside put into the queue, and a job's file
// saved outside it. Main task only.
#pragma once

#include "platform/types.h"
#include "platform/wbarg.h"

// Print files: the files the user chooses go into the queue.
void PrintFiles();
// Puts the files of `args` (drawer locks and names; a drawer, with no
// name, is skipped) directly above the marker: a saved spool file as a
// copy in the spool drawer with its comment's unit, copies and lock, any
// other file as a datatypes job that keeps it where it is.
void QueueFiles(const struct WBArg* args, LONG count);

// Save as: the selected job's file copied to a file the user chooses,
// with a project icon when CREATEICONS is on.
void SaveSelectedJobAs();
