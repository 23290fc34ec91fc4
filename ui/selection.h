// The selection of the job list: the entry the user works on, possibly the
// next-job marker.
#pragma once

#include "jobs/job.h"

extern struct Job* selectedJob;  // the selected entry
extern LONG selectedIndex;       // its position in JobList, from 0
