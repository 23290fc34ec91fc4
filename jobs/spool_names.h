// The names of spool files. Every job captured from print output is a file
// "sw", a running number of at least three digits and the job's name,
// e.g. sw007report, in the spool drawer (the program's current directory,
// so the names carry no path). The name shown to the user drops "sw" and
// the three digits.
#pragma once

#include "platform/types.h"

// FormatText format of a spool file name: the number, then the job name.
#define SPOOL_NAME_FORMAT "sw%03ld%s"
// dos pattern that matches every candidate spool file: "sw" and a digit.
#define SPOOL_NAME_PATTERN "sw[0-9]#?"
// "sw" and three digits, skipped when the name is shown.
#define SPOOL_NAME_PREFIX_LENGTH 5
// Longest job name that fits a Job's fileName behind the prefix.
#define MAX_JOB_NAME_LENGTH 32
// Size of a Job's fileName: the prefix, the job name and the NUL.
#define SPOOL_FILE_NAME_SIZE (SPOOL_NAME_PREFIX_LENGTH + MAX_JOB_NAME_LENGTH + 1)

// The name shown for a job's fileName: everything after the prefix. The
// next-job marker keeps its text there too, behind five NULs. fileName is
// always SPOOL_FILE_NAME_SIZE bytes, so the prefix is always inside it.
inline CONST_STRPTR ShownJobName(CONST_STRPTR fileName) { return fileName + SPOOL_NAME_PREFIX_LENGTH; }
