// The root: the host drawer that holds this machine's files (host.conf,
// the assigned drawers, Output/ and the bridge socket). Private to the
// user: created with mode 0700.
#pragma once

#include <string>

namespace host {

// Picks the root (`configured`, else $SPOOLSTEWARD_ROOT, else
// ~/.local/share/spoolsteward), creates it and its drawers when missing and
// remembers it. FALSE (with a message on stderr) when it cannot be made.
bool PrepareRoot(const char* configured);
const std::string& RootPath();
// The host drawer of the running program, the default PROGDIR:.
std::string ProgramDrawer();

}  // namespace host
