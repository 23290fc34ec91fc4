// Waiting for a job's way through the machine (ipp_job_wait.h).
#include "host/ipp_job_wait.h"

#include <algorithm>

#include "host/ipp_jobs.h"

namespace ipp {

namespace {

// Each look waits an eighth of the time waited so far (at least a
// millisecond): a job that ends is seen within an eighth more, and a long
// wait asks the program only a few dozen times.
const ULONG waitShare = 8;

// On its way into the queue, printing, or the next to print.
bool MovesOn(const IppJob& job, bool queuePrinting) {
    if (job.state >= IPP_JSTATE_CANCELED) return false;
    if (job.spoolFile.empty()) return job.stored;  // in the hand-over
    return job.state == IPP_JSTATE_PROCESSING || (job.ready && !queuePrinting);
}

bool LookAt(int id) {
    IppJob job;
    if (!FindJob(id, &job)) return false;
    if (!job.spoolFile.empty()) {
        RefreshJobs();
        FindJob(id, &job);
    }
    int queued = 0;
    bool printing = false;
    QueueSummary(&queued, &printing);
    return MovesOn(job, printing);
}

}  // namespace

void AwaitJobProgress(bridge::PortConnection* connection, int id) {
    for (ULONG waited = 0; waited < kJobWaitMillis && LookAt(id);) {
        ULONG step = std::min(std::max<ULONG>(1, waited / waitShare), kJobWaitMillis - waited);
        if (!bridge::PausePortConnection(connection, step)) return;
        waited += step;
    }
}

}  // namespace ipp
