// The host's names of jobs; see host_job_names.h.
//
// Note: a native machine has no host names; the attribute is this
// platform's, beside the file comments' (dos/comments.cpp). It holds the
// spool file's name when it was made, a NUL and the host name: once the
// file has another name, the job has a name of the user's.
#include "host/host_job_names.h"

#include <sys/xattr.h>

#include <map>
#include <mutex>

#include "dos/dos_calls.h"
#include "dos/dos_platform.h"
#include "platform/host.h"
#include "utility/host_text.h"

namespace bridge {

namespace {

const char attributeName[] = "user.spoolsteward.host-name";
// Spool file names have five characters before the job's own.
const size_t prefixLength = 5;

std::mutex namesMutex;
std::map<Task*, std::string> taskNames;

std::string TaskHostName(Task* task) {
    std::lock_guard<std::mutex> guard(namesMutex);
    auto found = taskNames.find(task);
    return found == taskNames.end() ? "" : found->second;
}

// The host path of the machine name `name`, or "" when it names nothing.
std::string ExistingHostPath(CONST_STRPTR name) {
    dos::HostPath path;
    return dos::ResolvePath(name, path) && path.exists ? path.path : "";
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

std::string HostJobName(CONST_STRPTR fileName) {
    std::string path = ExistingHostPath(fileName);
    char value[1024];
    ssize_t size = path.empty() ? -1 : getxattr(path.c_str(), attributeName, value, sizeof value);
    if (size <= 0) return "";
    std::string kept(value, static_cast<size_t>(size));
    size_t end = kept.find('\0');
    if (end == std::string::npos || kept.compare(0, end, dos::calls::FilePart(nullptr, fileName)) != 0) return "";
    return kept.substr(end + 1);
}

std::string HostShownName(CONST_STRPTR fileName, const std::string& shownName) {
    std::string hostName = HostJobName(fileName);
    std::string visible = std::string(dos::calls::FilePart(nullptr, fileName)).substr(prefixLength);
    if (hostName.empty() || shownName.compare(0, visible.size(), visible) != 0) return utility::HostText(shownName);
    return hostName + utility::HostText(shownName.substr(visible.size()));
}

}  // namespace bridge

void HostKeepJobName(CONST_STRPTR fileName, Task* opener) {
    std::string hostName = opener ? bridge::TaskHostName(opener) : "";
    std::string path = hostName.empty() ? "" : bridge::ExistingHostPath(fileName);
    if (path.empty()) return;
    std::string value = std::string(dos::calls::FilePart(nullptr, fileName)) + '\0' + hostName;
    // A file system without user attributes keeps no host name: the job
    // shows its Latin-1 name to the host too.
    (void)setxattr(path.c_str(), bridge::attributeName, value.data(), value.size(), 0);
}
