// The raw print port (AppSocket), which host.conf turns on in [bridge]:
// a network printer's raw port on 127.0.0.1, one job per connection,
// printed raw through printer.device. The job is named after the data's
// own title when its first bytes have one (print_title.h), made a job
// name as the bridge makes every one (PortJobName), else "printport". Its
// connections are those of a port listener (port_listener.h): a few at
// once, each job taken whole before it is printed, each connection ended
// after the idle time-out (its job then prints) or the job's time limit
// (its job is dropped).
#pragma once

namespace bridge {

// Starts the port when host.conf asks for it; FALSE when it asks for it
// and the port cannot be served (said on stderr).
bool StartPrintPort();
// After StopPrintJobs; nothing when the port is off.
void StopPrintPort();

}  // namespace bridge
