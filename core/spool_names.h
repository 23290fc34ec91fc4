// The names of spool files, one layout for the spool server, the job
// store and the window. Every job captured from print output is a file
// "sw", a running number of at least three digits and the job's name,
// e.g. sw007report, in the spool drawer (the program's current directory,
// so the names carry no path). The name shown to the user drops "sw" and
// the three digits.
//
// Job names come from outside (program names, the job-name command in
// print data, the user's file names), so they are cleaned before they can
// become part of a file name.
#pragma once

#include "platform/types.h"

// FormatText format of a spool file name: the number, then the job name.
#define SPOOL_NAME_FORMAT "sw%03ld%s"
// dos pattern that matches every candidate spool file: "sw" and a digit.
#define SPOOL_NAME_PATTERN "sw[0-9]#?"
// "sw" and three digits, skipped when the name is shown.
#define SPOOL_NAME_PREFIX_LENGTH 5
// Longest job name that fits behind the prefix.
#define MAX_JOB_NAME_LENGTH 32
// Characters of a program's or a job-name command's name that a spool job
// keeps, and so of a queued file's name once it prints.
#define MAX_OPENER_NAME 25
// Every buffer that holds a spool file name: the prefix, the job name and
// the NUL. A name that fits one fits all, so a job found in the drawer can
// always be named to the spool server.
#define SPOOL_NAME_SIZE (SPOOL_NAME_PREFIX_LENGTH + MAX_JOB_NAME_LENGTH + 1)

// The name shown for a job's file name: everything after the prefix. The
// next-job marker keeps its text there too, behind five NULs. A file name
// buffer is always SPOOL_NAME_SIZE bytes, so the prefix is always inside it.
inline CONST_STRPTR ShownJobName(CONST_STRPTR fileName) {
    return fileName + SPOOL_NAME_PREFIX_LENGTH;
}

// Whether `name` can be the name of a spool file of the spool drawer: it
// fits a Job, matches SPOOL_NAME_PATTERN and holds no '/' or ':', so that
// it names a file of the drawer itself and no other place. Names read from
// outside (the index, the drawer) must pass before a job may stand for
// them, since removing a job deletes its file.
BOOL IsSpoolFileName(CONST_STRPTR name);

// Whether two spool file names name the same file, by the platform's case
// rules (as its file systems compare names).
BOOL SameSpoolName(CONST_STRPTR a, CONST_STRPTR b);

// The characters of a name of `length` kept when at most `maxChars` fit.
// Names are Latin-1, a byte a character: the host's UTF-8 names are
// converted before they reach the machine, so a cut never splits one.
ULONG KeptNameLength(ULONG length, ULONG maxChars);

// Copies the KeptNameLength bytes of `source` into `jobName` and ends it.
// Path separators, ':', '"' and control characters become '_', so the
// name stays one name inside the spool drawer.
void SetJobName(STRPTR jobName, CONST_STRPTR source, ULONG length, ULONG maxChars);
// The same for a NUL-terminated `source`.
void SetJobName(STRPTR jobName, CONST_STRPTR source, ULONG maxChars);

// The spool file name of running number `number` and `jobName` into
// `buffer` of SPOOL_NAME_SIZE bytes.
void FormatSpoolName(STRPTR buffer, LONG number, CONST_STRPTR jobName);

// Spool files that left the drawer (deleted, handed to DELCOM, or renamed
// away): the program counts each one it removes and keeps the last
// SPOOL_GONE_KEPT names, so that the spool server, which remembers which
// numbers of a name were taken, learns which became free. Safe from any
// task.
#define SPOOL_GONE_KEPT 64
void CountSpoolFileGone(CONST_STRPTR fileName);
ULONG SpoolFilesGone();
// Calls `seen` with the name of every spool file counted gone since the
// count was `*since`, in order, and sets `*since` to the count now; FALSE
// (and no call) when more went than are kept, so that the caller must
// look at every number again.
BOOL SpoolFilesGoneSince(ULONG* since, void (*seen)(CONST_STRPTR fileName, void* data), void* data);
