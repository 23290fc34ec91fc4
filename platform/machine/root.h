// The root: the host drawer that holds this machine's files (host.conf,
// the assigned drawers, Output/ and the bridge socket). Private to the
// user: created with mode 0700. One machine at a time holds a root.
#pragma once

#include <string>

namespace host {

// Picks the root (FindRoot of `configured`), creates it and its drawers
// when missing, takes its lock and remembers it. FALSE when it cannot be
// made (with a message on stderr) or another machine holds it (HeldRoot).
bool PrepareRoot(const char* configured);
// The root that the last PrepareRoot found held by a running machine, or
// empty.
const std::string& HeldRoot();
// Gives the root up to the next machine; the process's end does as much.
void ReleaseRoot();
const std::string& RootPath();
// The host drawer of the running program file (where spoolctl lies beside it).
std::string ProgramDrawer();

}  // namespace host
