// The host's names of jobs that Latin-1 cannot hold ("日本語 Report",
// which the machine names "??? Report"). A print's process carries its
// host name while it runs; the spool file made for it keeps that name
// (dos::KeepHostName), through restarts and until a rename, and the
// host's listings (the port relay's `jobs`, the LPD queue state, IPP)
// show it while the machine shows the file's name.
#pragma once

#include <string>

#include "platform/exec.h"

namespace bridge {

// `task` prints a job the host named `hostName`; "" once it has ended.
void SetTaskHostName(Task* task, const std::string& hostName);

// The host's form of a job's shown name `shownName`, of the spool file
// `fileName`: its visible name, the file's name without "sw" and the
// three digits, becomes the host name kept with the file; without one,
// the Latin-1 name in UTF-8.
std::string HostShownName(CONST_STRPTR fileName, const std::string& shownName);

}  // namespace bridge
