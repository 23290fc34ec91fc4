// The bridge's relay to a program's public port: a command line from
// outside goes to the port as a CommandMessage (platform/command_message.h)
// and the program's answer comes back.
//
//   port NAME LINE   sends LINE to the public port NAME; the answer is the
//                    port's: "ok" or "error" with its reply text, lines
//                    escaped as bridge_protocol.h says; "error" with the
//                    relay's own reason when there is no port of that
//                    name or no answer within kPortTimeoutSeconds
//
// The relay knows nothing of what the lines mean: the port's owner
// documents its commands. The bridge serves only the machine's own user,
// and the port is reachable only inside the machine.
#pragma once

#include <string>
#include <vector>

namespace bridge {

// How long a line may wait in a port before the relay takes it back:
// seconds of platform time. A line the port's owner has taken is carried
// out, so its reply is awaited however long it takes.
inline constexpr unsigned kPortTimeoutSeconds = 10;

// Sends `line` (one line of printable characters) to the public port
// `port` and waits for the reply, from a task of the machine (a bridge
// connection, an input server's process). TRUE when the port carried the
// line out, with its reply text (lines separated by newlines) in `reply`;
// FALSE with the port's own failure text, or why it was not reached, in
// `error`. A line still waiting in the port after kPortTimeoutSeconds is
// taken back, unseen by the port's owner.
bool AskPublicPort(const std::string& port, const std::string& line, std::string& reply, std::string& error);

// The queue's listing `listing` (the command port's `jobs` answer of the
// program at `port`) in UTF-8, each job by the name its host gave it where
// its spool file keeps that name (host_job_names.h); a line of `jobs long`
// gets one more field, the owner kept with the job's spool file, empty
// for none.
std::string HostQueueListing(const std::string& port, const std::string& listing);

// False when `fields` is no port request; else *ok and *text hold the
// answer, its text in UTF-8 (a `jobs` listing's by HostQueueListing) and
// escaped for the answer line.
bool ServePort(const std::vector<std::string>& fields, bool* ok, std::string* text);

}  // namespace bridge
