// Up and Down: the selected entry moves by one place in the queue. The
// marker is an entry like the jobs here, so moving it releases or holds
// the jobs it passes. The order is not saved at once: it goes into the
// index with the next save. The list view is given the list anew after a
// move, as after any change of JobList: it keeps its place in the list by
// the node at its top, which a move may carry elsewhere.
#include "jobs/selection.h"
#include "printing/job_operations.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"

void MoveSelectedJobUp() {
    MoveJobUp(selectedJob);
}

void MoveSelectedJobDown() {
    MoveJobDown(selectedJob);
}

void MoveJobUp(struct Job* job) {
    if (!job || job == FirstJob()) return;
    auto* above = reinterpret_cast<Job*>(job->node.mln_Pred);
    DetachJobList();
    SwapWithNext(above);
    KeepSelectionOnEntry();
    // A job brought into the printable part waits until the user
    // activates it.
    if (above == nextJobMarker) job->active = 0;
    RefreshJobList(TRUE);
}

void MoveJobDown(struct Job* job) {
    if (!job || !NextJob(job)) return;
    DetachJobList();
    SwapWithNext(job);
    KeepSelectionOnEntry();
    if (job == nextJobMarker) StartNextJob();
    RefreshJobList(TRUE);
}
