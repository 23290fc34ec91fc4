// The index file ".index" in the spool drawer: the queue's order and each
// job's size, copies, unit, locked state and creation date, so that the
// queue survives a restart. Plain text:
//
//   SPOOLSTEWARD INDEX FILE - DO NOT EDIT !!!
//   "sw000report" SIZE 512 PRINTCOUNT 2 UNIT 0 LOCKED DAYS 100 MIN 725 TICK 150
//
// one line per job with a known size, in list order; each job line is read
// back as a command line against INDEX_LINE_TEMPLATE. Inside the quotes,
// '*', '"' and a newline of a name are written "**", "*\"" and "*N", the
// escapes of a quoted argument, so that every name reads back as itself
// (the spool server makes no such names, but other programs may leave
// them in the drawer). An index holding a line that does not read back
// is not used: the spool files are scanned instead.
//
// What a restart keeps of a job and what it resets:
//   kept:  fileName, size, printCount, unit, locked, incomplete (the word
//          INCOMPLETE after LOCKED's place), created (and so the date
//          texts), and the order of the jobs;
//   reset: copyNumber to 1 (a copy in print starts again), active to
//          paused (from the index; a scan makes the jobs active), the
//          place below the marker, which itself starts at the head with
//          PRINTCOUNT and PAUSED;
//   lost:  jobs without a size, that is datatypes jobs (sourceDir) and
//          jobs still being spooled; a spooling job's file is found by
//          the next start's scan when it has bytes.
//
// At start-up the index is trusted only when it is at least as new as the
// spool drawer: any spool file made or deleted after the last save makes
// the drawer newer, and the queue is rebuilt from the spool files instead.
#pragma once

#include "platform/types.h"

#define INDEX_FILE_NAME ".index"
// The new index is written here first and then renamed into place, so
// that ".index" is always either the previous complete file or the new
// complete one.
#define INDEX_NEW_FILE_NAME ".index.new"
#define INDEX_HEADER "SPOOLSTEWARD INDEX FILE - DO NOT EDIT !!!\n"
#define INDEX_LINE_FORMAT "\"%s\" SIZE %ld PRINTCOUNT %ld UNIT %ld %s%sDAYS %ld MIN %ld TICK %ld\n"
#define INDEX_LINE_TEMPLATE "NAME,SIZE/N/K,PRINTCOUNT/N/K,UNIT/N/K,LOCKED/S,INCOMPLETE/S,DAYS/N/K,MIN/N/K,TICK/N/K"
// Seconds from the last change of the queue to the deferred save.
#define INDEX_SAVE_DELAY 30

// Writes the whole index and puts it in place; FALSE on any failure, with
// the DOS error code left in IoErr and ".index" as it was before.
BOOL WriteIndex();

// WriteIndex with the window's busy state and title; a failure is shown
// as "Error while saving index" and ".index" is deleted, so that the next
// start rebuilds the queue from the spool files.
void SaveIndex();

// (Re)starts the 30 seconds to the deferred save.
void ScheduleIndexSave();

// Restores the queue at start-up below the marker: from the index when it
// can be trusted (jobs stopped), otherwise by a scan of the spool drawer
// (jobs active), followed by a save.
void ReadIndex();
