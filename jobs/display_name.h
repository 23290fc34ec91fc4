// The name a job is shown by: its file name without "sw" and the three
// digits, or with FULLNAME (ENUM) on the visible name followed by a dot
// and those three digits (Letter.001 for sw001Letter), so that jobs of one
// name can be told apart. The marker shows its text as it stands.
#pragma once

#include "jobs/job.h"

// The visible name, a dot and three digits, and the NUL.
#define DISPLAY_NAME_SIZE (MAX_JOB_NAME_LENGTH + 5)

// Writes the name `job` is shown by into `buffer` of DISPLAY_NAME_SIZE bytes.
void FormatDisplayName(const struct Job* job, STRPTR buffer);
