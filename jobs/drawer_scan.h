// The scan that rebuilds the queue from the spool files in the spool
// drawer, when the index cannot be trusted.
#pragma once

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
