// What the host knows of a job that the machine does not: the name the
// host gave it where Latin-1 cannot hold it ("日本語 Report", which the
// machine names "??? Report"), and the host user who submitted it. A
// print's process carries both while it runs; the spool file made for it
// keeps them (dos::KeepHostName, dos::KeepOwner) through restarts,
// reorders and a Duplicate, the name until a rename and the owner for
// good, and the host's listings (the port relay's `jobs`, the LPD queue
// state) show them while the machine shows the file's name.
//
// Both are outside input: a host name or an owner that is not clean text
// (valid UTF-8 without control characters) of a bounded length is none.
#pragma once

#include <string>

#include "platform/exec.h"

namespace bridge {

// The longest host name and owner kept, in bytes.
inline constexpr size_t kMaxHostName = 1024;
inline constexpr size_t kMaxOwner = 64;

// `given`, a job's name as the host gave it, when it is to be kept: clean
// text of at most kMaxHostName bytes that Latin-1 cannot hold; else "".
std::string HostNameToKeep(const std::string& given);

// `given`, a user's name from the host or a client, when it is clean text
// of 1 to kMaxOwner bytes; else "".
std::string CheckedOwner(const std::string& given);

// `task` prints a job the host named `hostName` (HostNameToKeep's) for
// `owner` (CheckedOwner's); both "" once it has ended.
void SetTaskJobOrigin(Task* task, const std::string& hostName, const std::string& owner);
// The job-name command in the data of `task`'s job names it `hostName` for
// the host (job_name_command.h).
void SetTaskCommandHostName(Task* task, const std::string& hostName);

// The host's form of a job's shown name `shownName`, of the spool file
// `fileName`: its visible name, the file's name without "sw" and the
// three digits, becomes the host name kept with the file; without one,
// the Latin-1 name in UTF-8.
std::string HostShownName(CONST_STRPTR fileName, const std::string& shownName);

// The owner kept with the spool file `fileName`, or "" for none.
std::string HostJobOwner(CONST_STRPTR fileName);

}  // namespace bridge
