// Placeholder until the window's job list is built: there is no list
// gadget to refresh, so a change of JobList shows nowhere yet. The job
// list's own source replaces this file.
#include "ui/job_list.h"

void RefreshJobList(BOOL) {}
