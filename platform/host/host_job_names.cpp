// The host's names of jobs; see host_job_names.h.
#include "host/host_job_names.h"

#include <map>
#include <mutex>

#include "dos/dos_calls.h"
#include "dos/dos_platform.h"
#include "platform/host.h"
#include "utility/host_text.h"

namespace bridge {

namespace {

// Spool file names have five characters before the job's own.
const size_t prefixLength = 5;

std::mutex namesMutex;
std::map<Task*, std::string> taskNames;

std::string TaskHostName(Task* task) {
    std::lock_guard<std::mutex> guard(namesMutex);
    auto found = taskNames.find(task);
    return found == taskNames.end() ? "" : found->second;
}

}  // namespace

void SetTaskHostName(Task* task, const std::string& hostName) {
    std::lock_guard<std::mutex> guard(namesMutex);
    if (hostName.empty()) {
        taskNames.erase(task);
    } else {
        taskNames[task] = hostName;
    }
}

std::string HostShownName(CONST_STRPTR fileName, const std::string& shownName) {
    std::string hostName = dos::KeptHostName(fileName);
    std::string visible = std::string(dos::calls::FilePart(nullptr, fileName)).substr(prefixLength);
    if (hostName.empty() || shownName.compare(0, visible.size(), visible) != 0) return utility::HostText(shownName);
    return hostName + utility::HostText(shownName.substr(visible.size()));
}

}  // namespace bridge

void HostKeepJobName(CONST_STRPTR fileName, Task* opener) {
    std::string hostName = opener ? bridge::TaskHostName(opener) : "";
    if (!hostName.empty()) dos::KeepHostName(fileName, hostName);
}
