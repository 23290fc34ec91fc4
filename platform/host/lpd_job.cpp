// Building a received LPD job (lpd_job.h).
#include "host/lpd_job.h"

#include <algorithm>

namespace lpd {

namespace {

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every data file that came is named (checked as each came), so the job is
// complete when as many came as the control file names.
JobStep Step(const ReceivedJob& job) {
    return job.haveControl && job.dataFiles.size() == job.control.dataFiles.size() ? JobStep::Complete
                                                                                   : JobStep::Waiting;
}

}  // namespace

JobStep AddControlFile(ReceivedJob* job, const std::string& text, std::string* error) {
    if (job->haveControl) {
        *error = "a second control file came for the job";
        return JobStep::Refused;
    }
    if (!ParseControlFile(text, &job->control, error)) return JobStep::Refused;
    for (const std::string& name : job->dataFiles) {
        if (!Holds(job->control.dataFiles, name)) {
            *error = "the control file does not name the data file " + name;
            return JobStep::Refused;
        }
    }
    job->haveControl = true;
    return Step(*job);
}

JobStep AddDataFile(ReceivedJob* job, const std::string& name, std::string* error) {
    if (Holds(job->dataFiles, name)) {
        *error = "the data file " + name + " came twice";
        return JobStep::Refused;
    }
    if (job->haveControl && !Holds(job->control.dataFiles, name)) {
        *error = "the control file does not name the data file " + name;
        return JobStep::Refused;
    }
    job->dataFiles.push_back(name);
    return Step(*job);
}

}  // namespace lpd
