// The file comment that makes a file a spool file and carries its unit,
// copies and locked state: "RAWPRINTERDATA UNIT %ld PRINTCOUNT %ld%s%s",
// with " LOCKED" for a locked job, then " INCOMPLETE" for one whose data
// is not whole: while it is being spooled, and for good when the machine
// ended before its data did. So a spool file that a crash or kill cut
// short says so to the next start instead of printing as if whole. It is
// read back with a ReadArgs template, so keywords may come in any order
// and case, and UNIT=2 works as well as UNIT 2.
#pragma once

#include "jobs/job.h"

#define JOB_COMMENT_FORMAT "RAWPRINTERDATA UNIT %ld PRINTCOUNT %ld%s%s"
#define JOB_COMMENT_TEMPLATE "RAWPRINTERDATA/S,UNIT/K/N,PRINTCOUNT/K/N,LOCKED/S,INCOMPLETE/S"

struct SpoolComment {
    UWORD unit;        // 0 when the comment names none
    UWORD printCount;  // the marker's when the comment names none or one outside 1..MAX_PRINT_COUNT
    BOOL locked;
    BOOL incomplete;
};

// Sets the comment of the job's spool file; nothing for the marker. A
// failure is shown as "SetComment() failed" with the DOS error and the
// job stays as it was; returns whether the comment was set.
BOOL WriteJobComment(const struct Job* job);

// Reads `comment` against the template with `args` (an RDArgs of the
// caller's, freed of its result again before returning). TRUE and the
// values when it is a spool file's comment, FALSE otherwise.
BOOL ReadJobComment(struct RDArgs* args, CONST_STRPTR comment, struct SpoolComment* result);
