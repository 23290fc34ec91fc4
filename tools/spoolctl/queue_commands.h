// spoolctl's queue commands: relayed by the bridge to the program's
// public command port, whose lines and answers docs/command-port.md
// describes.
//
//   spoolctl jobs [--json]
//   spoolctl job FILE|N remove|up|down|activate|pause|lock|unlock|duplicate
//   spoolctl job FILE|N copies K | rename NEW
//   spoolctl hold | release | quit
//   spoolctl schedule [HH:MM|cancel]
#pragma once

#include <string>
#include <vector>

namespace spoolctl {

// Whether `command` is one of the queue commands.
bool IsQueueCommand(const std::string& command);

// Runs it: 0 on success, 1 with the reason on standard error when the
// program refused or was not reached, 2 for a bad command line.
int QueueCommand(const std::string& command, const std::vector<std::string>& args);

// The `jobs` answer's lines as a table with a head line, or as a JSON
// array of the entries.
std::string JobsTable(const std::string& answer);
std::string JobsJson(const std::string& answer);

// A machine date stamp "DAYS MINUTE TICK" (local time since 1978-01-01) as
// ISO 8601 with the host's offset, "2027-01-04T18:30:43+01:00"; "" when
// it is not one.
std::string IsoDate(const std::string& stamp);

}  // namespace spoolctl
