// Printing queued files through datatypes, as the print engine reaches it.
#pragma once

#include "jobs/job.h"

// The job of the running datatypes print, or NULL.
extern struct Job* datatypesJob;

// Starts printing `job`, a job with a sourceDir, when no datatypes print
// runs.
void StartDatatypesPrint(struct Job* job);
// Stops the running datatypes print.
void AbortDatatypesPrint();
