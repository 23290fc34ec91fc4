// The selection; see selection.h.
#include "jobs/selection.h"

// Holds the selection as both pointer and position; MoveSelectionOff expects the leaving job to be
// still linked.
struct Job* selectedJob = nullptr;
LONG selectedIndex = 0;

void KeepSelectionOnEntry() {
    selectedIndex = EntryPosition(selectedJob);
}

void MoveSelectionOff(struct Job* job, LONG position) {
    LONG count = EntryCount();
    if (position < selectedIndex) --selectedIndex;
    // Of 4 entries, removing the selected last one lowers index 3 to 2.
    if (selectedIndex > count - 2) selectedIndex = count - 2;  // the list is one entry shorter
    if (selectedIndex < 0) selectedIndex = 0;
    if (selectedJob != job) return;
    Job* next = NextJob(job);
    selectedJob = next ? next : reinterpret_cast<Job*>(job->node.mln_Pred);
}
