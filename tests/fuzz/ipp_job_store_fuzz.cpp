/*
 * Parses the bytes as a job table, checks the limits on what was accepted, then writes the jobs
 * out and parses them again to see that nothing changed. Text that the parser refuses ends the run
 * as a success, and a broken rule aborts.
 */
#include "ipp_job_store_fuzz.h"

#include <cstdlib>
#include <set>
#include <string>

#include "host/ipp_job_store.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

bool Same(const ipp::IppJob& a, const ipp::IppJob& b) {
    return a.id == b.id && a.state == b.state && a.reason == b.reason && a.name == b.name && a.user == b.user &&
           a.format == b.format && a.message == b.message && a.spoolFile == b.spoolFile && a.queueId == b.queueId &&
           a.copies == b.copies && a.bytes == b.bytes && a.stored == b.stored && a.createdAt == b.createdAt &&
           a.processingAt == b.processingAt && a.endedAt == b.endedAt;
}

}  // namespace

int FuzzIppJobStore(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ipp::IppJob> jobs;
    size_t left = 0;
    if (!ipp::ParseJobsText(text, &jobs, &left)) return 0;
    // What is read is bounded, each id once, each spool file fit for the
    // program's command lines; and it is written and read back as itself.
    Check(jobs.size() <= ipp::kMaxStoredJobs);
    std::set<int> ids;
    for (const ipp::IppJob& job : jobs) {
        // The insertion fails for an id already in the set, so two jobs numbered 7 abort here.
        Check(job.id > 0 && ids.insert(job.id).second);
        Check(job.spoolFile.find_first_of("\"/:\n\t") == std::string::npos);
        Check(job.state >= IPP_JSTATE_PENDING && job.state <= IPP_JSTATE_COMPLETED);
    }
    std::vector<ipp::IppJob> again;
    // Text made from accepted jobs must be accepted in full, with nothing counted in left.
    Check(ipp::ParseJobsText(ipp::JobsText(jobs), &again, &left) && left == 0 && again.size() == jobs.size());
    // Compared by position, so the order of the jobs must survive as well.
    for (size_t i = 0; i < jobs.size(); ++i) Check(Same(jobs[i], again[i]));
    return 0;
}
