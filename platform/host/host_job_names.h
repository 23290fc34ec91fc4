// The host's names of jobs that Latin-1 cannot hold ("日本語 Report",
// which the machine names "??? Report"). A print's process carries its
// host name while it runs; the spool file made for it keeps that name in
// an extended attribute, with the file's name at the time, so that it
// outlives a restart and a rename drops it: the host's listings (the port
// relay's `jobs`, IPP) show the host name while the file keeps its name.
#pragma once

#include <string>

#include "platform/exec.h"

namespace bridge {

// `task` prints a job the host named `hostName`; "" once it has ended.
void SetTaskHostName(Task* task, const std::string& hostName);

// The host name kept with the spool file `fileName`, in UTF-8, or "" when
// it keeps none or has been renamed since.
std::string HostJobName(CONST_STRPTR fileName);

// The host's form of a job's shown name `shownName`, of the spool file
// `fileName`: its visible name, the file's name without "sw" and the
// three digits, becomes the host name kept with the file; without one,
// the Latin-1 name in UTF-8.
std::string HostShownName(CONST_STRPTR fileName, const std::string& shownName);

}  // namespace bridge
