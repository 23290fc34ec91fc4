// What may be done to an entry of the queue: the rules by which the
// window enables its buttons and items, which the command port keeps too.
// They guard the print engine: the job in print keeps its place and its
// name while the server reads its file.
#include "jobs/job.h"
#include "printing/job_actions.h"
#include "printing/print_engine.h"

BOOL JobMayMoveUp(const struct Job* job) {
    auto* above = reinterpret_cast<const Job*>(job->node.mln_Pred);
    bool first = job == FirstJob();
    return !first && !(currentJob && (job == currentJob || above == currentJob));
}

BOOL JobMayMoveDown(const struct Job* job) {
    return NextJob(const_cast<Job*>(job)) && job != currentJob;
}

BOOL JobMayBeRenamed(const struct Job* job) {
    return JobMayBeDuplicated(job) && job != currentJob;
}

BOOL JobMayBeDuplicated(const struct Job* job) {
    return job != nextJobMarker && job->size != 0 && job->sourceDir == ZERO;
}
