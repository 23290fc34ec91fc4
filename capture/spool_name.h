// Job names and the spool file names made from them. Job names come from
// outside (program names, the job-name command in print data), so they
// are cleaned before they can become part of a file name.
#pragma once

#include "platform/types.h"

// Copies at most `maxChars` characters of `source` (fewer when a NUL comes
// first) into `jobName` and ends it. Path separators, ':', '"' and control
// characters become '_', so the name stays one name inside the spool
// drawer.
void SetJobName(STRPTR jobName, CONST_STRPTR source, ULONG maxChars);

// The spool file name of running number `number` and `jobName`
// (jobs/spool_names.h); `buffer` holds SPOOL_NAME_SIZE characters.
void FormatSpoolName(STRPTR buffer, LONG number, CONST_STRPTR jobName);
