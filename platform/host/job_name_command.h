// The program's job-name command, "@{SWCMD:NAMEJOB/name}" and a NUL at the
// start of a job's data (docs/Spoolsteward.guide), as the bridge meets it
// in data from the host: the name in it is the host's, so it crosses the
// border as every job name does. A name of UTF-8 text is made the
// machine's Latin-1, and kept for the host where Latin-1 cannot hold it
// (host_job_names.h); any other name (ASCII, Latin-1 bytes) stays as it
// is, for the machine reads it so.
#pragma once

#include <string>

#include "platform/types.h"

namespace bridge {

// Rewrites the job-name command at the start of the first chunk
// `data` of *size bytes that a print sends, when its name is UTF-8 text:
// the chunk gets shorter, never longer. Returns the host's name to keep,
// or "" when there is none.
std::string TakeHostJobNameCommand(UBYTE* data, ULONG* size);

}  // namespace bridge
