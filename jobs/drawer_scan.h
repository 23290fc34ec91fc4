// The scan that rebuilds the queue from the spool files in the spool
// drawer, when the index cannot be trusted.
#pragma once

#include "platform/types.h"

// Appends a Job for every file of the current directory (the spool
// drawer) whose name matches "sw[0-9]#?" and whose comment marks it as a
// spool file, in the order the file system delivers them: the order they
// were made, so that the queue after a crash keeps its print order (jobs
// are made above the marker, each below the one before). The jobs are
// active, where those restored from the index come back stopped; at the
// tail, below the marker, neither prints until it is moved above it.
// Empty spool files are deleted; other files are left alone; a file for
// which memory is short is skipped. Saves nothing itself.
void ScanSpoolDrawer();

// After a restore from the index: appends, as the scan would, every spool
// file of the drawer that no job names yet, one made while the index was
// being written or after its last save. So after a restart every spool
// file in the drawer is a job, whatever the dates of drawer and index say.
// TRUE when it appended one.
BOOL AddUnlistedSpoolFiles();
