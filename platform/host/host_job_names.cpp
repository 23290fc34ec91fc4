// What the host knows of jobs; see host_job_names.h.
//
// A kept host name is stored with the visible name the file had when it
// was kept, a NUL between them, and counts only while the file's visible
// name is that one: a Duplicate shares its file (a hard link) and its
// attributes, and a rename of one name of the two cannot drop what the
// other still shows (dos/host_names.cpp). A value without a NUL is a host
// name alone, as files kept before had it.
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

struct Origin {
    std::string hostName;  // of the job named after its opener
    std::string owner;
    std::string commandName;  // of the job named by the job-name command
};

std::mutex originsMutex;
std::map<Task*, Origin> taskOrigins;

Origin TaskOrigin(Task* task) {
    std::lock_guard<std::mutex> guard(originsMutex);
    auto found = taskOrigins.find(task);
    return found == taskOrigins.end() ? Origin{} : found->second;
}

// Valid UTF-8 of at most `max` bytes, without a control character (C0,
// DEL, or C1, which Latin-1 keeps as bytes 0x80 to 0x9F).
bool IsCleanText(const std::string& text, size_t max) {
    if (text.size() > max) return false;
    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    if (!ascii && !utility::IsUtf8Text(text, true)) return false;
    for (unsigned char c : utility::MachineText(text)) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    }
    return true;
}

std::string VisibleName(CONST_STRPTR fileName) {
    std::string file = dos::calls::FilePart(nullptr, fileName);
    return file.size() > prefixLength ? file.substr(prefixLength) : "";
}

// The host name kept with `fileName` while its visible name is the one it
// was kept with.
std::string KeptHostName(CONST_STRPTR fileName) {
    std::string kept = dos::KeptHostName(fileName);
    size_t nul = kept.find('\0');
    if (nul != std::string::npos) {
        if (kept.compare(0, nul, VisibleName(fileName)) != 0) return "";
        kept.erase(0, nul + 1);
    }
    return IsCleanText(kept, kMaxHostName) ? kept : "";
}

}  // namespace

std::string HostNameToKeep(const std::string& given) {
    bool heldByLatin1 = utility::HostText(utility::MachineText(given)) == given;
    return !heldByLatin1 && IsCleanText(given, kMaxHostName) ? given : "";
}

std::string CheckedOwner(const std::string& given) {
    return !given.empty() && IsCleanText(given, kMaxOwner) ? given : "";
}

void SetTaskJobOrigin(Task* task, const std::string& hostName, const std::string& owner) {
    std::lock_guard<std::mutex> guard(originsMutex);
    if (hostName.empty() && owner.empty()) {
        taskOrigins.erase(task);
    } else {
        taskOrigins[task] = {hostName, owner, ""};
    }
}

void SetTaskCommandHostName(Task* task, const std::string& hostName) {
    std::lock_guard<std::mutex> guard(originsMutex);
    taskOrigins[task].commandName = hostName;
}

std::string HostShownName(CONST_STRPTR fileName, const std::string& shownName) {
    std::string hostName = KeptHostName(fileName);
    std::string visible = VisibleName(fileName);
    if (hostName.empty() || shownName.compare(0, visible.size(), visible) != 0) return utility::HostText(shownName);
    return hostName + utility::HostText(shownName.substr(visible.size()));
}

std::string HostJobOwner(CONST_STRPTR fileName) {
    return CheckedOwner(dos::KeptOwner(fileName));
}

}  // namespace bridge

void HostKeepJobOrigin(CONST_STRPTR fileName, Task* opener, BOOL namedByOpener) {
    bridge::Origin origin = bridge::TaskOrigin(opener);
    const std::string& hostName = namedByOpener ? origin.hostName : origin.commandName;
    if (!hostName.empty()) dos::KeepHostName(fileName, bridge::VisibleName(fileName) + '\0' + hostName);
    if (!origin.owner.empty()) dos::KeepOwner(fileName, origin.owner);
}

void HostCopyJobOrigin(CONST_STRPTR fromName, CONST_STRPTR toName) {
    std::string hostName = dos::KeptHostName(fromName);
    std::string owner = dos::KeptOwner(fromName);
    if (!hostName.empty()) dos::KeepHostName(toName, hostName);
    if (!owner.empty()) dos::KeepOwner(toName, owner);
}
