// The LPD input (docs/lpd.md), which host.conf turns on in [bridge]: a
// line printer daemon (RFC 1179) on 127.0.0.1 that prints the jobs it
// receives raw through printer.device, named from their control files,
// and answers "send queue state" with the program's queue. It never
// removes jobs: every local user can reach it and LPD's user names are
// checked by nothing. Its connections are those of a port listener
// (port_listener.h): a few at once, each ended after the idle time-out.
#pragma once

namespace bridge {

// Starts the input when host.conf asks for it; FALSE when it asks for it
// and the port cannot be served (said on stderr).
bool StartLpdInput();
// After StopPrintJobs; nothing when the input is off.
void StopLpdInput();

}  // namespace bridge
