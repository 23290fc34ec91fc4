// The IPP printer, which host.conf turns on in [bridge] (ippport): an IPP
// Everywhere printer at ipp://127.0.0.1:PORT/ipp/print, the way Linux
// desktops print. Its connections are those of a port listener
// (port_listener.h): a few at once, each request read with the idle
// time-out. Each job's document is stored in a file of its own and then
// handed to the machine (ipp_handover.h), whose queue is the only queue:
// the printer keeps no jobs of its own but the record of what became of
// them (ipp_jobs.h). The protocol and its trust model are docs/ipp.md.
#pragma once

namespace bridge {

// Starts the printer when host.conf asks for it; FALSE when it asks for
// it and the port cannot be served (said on stderr).
bool StartIppInput();
// After StopPrintJobs; nothing when the printer is off.
void StopIppInput();

}  // namespace bridge
