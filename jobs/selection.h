// The selection of the job list: the entry the user works on, possibly the
// next-job marker. It lives as long as the program, whether or not the
// window shows it; the job store keeps it on an entry of JobList.
#pragma once

#include "jobs/job.h"

// Main task only: RefreshJobList (ui/job_list.cpp) derives selectedJob
// from selectedIndex; the window's events and the job operations write
// either to name the entry they work on.
extern struct Job* selectedJob;  // the selected entry
extern LONG selectedIndex;       // its position in JobList, from 0; the window's pending value between refreshes

// `job`, at position `position`, is about to leave JobList: the index
// keeps designating the same entry, and a selection on `job` moves to the
// entry that follows it (the one before it at the tail).
void MoveSelectionOff(struct Job* job, LONG position);

// The order of JobList changed: selectedIndex follows selectedJob to its
// new position.
void KeepSelectionOnEntry();
