// The command lines of LPD (RFC 1179), as the LPD input reads them. A
// connection opens with one daemon command: a code byte, the queue's name
// and operands separated by blanks, and LF. "Receive a printer job" goes
// on with subcommands, each a line of its own: a code byte, then for a
// file its byte count, a blank and its name. Pure text in, plain records
// out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lpd {

// Longer lines are not LPD's: the connection is ended.
inline constexpr size_t kMaxCommandLine = 1024;

enum DaemonCode {
    kPrintWaitingJobs = 1,
    kReceiveJob = 2,
    kSendQueueShort = 3,
    kSendQueueLong = 4,
    kRemoveJobs = 5,
};

struct DaemonCommand {
    int code = 0;
    std::string queue;
    std::vector<std::string> operands;  // user names or job numbers (queue state, removal)
};

// Parses a daemon command's line (without its LF); FALSE for a code that
// is none of the five or a line without a queue's name.
bool ParseDaemonCommand(const std::string& line, DaemonCommand* command);

enum SubcommandCode {
    kAbortJob = 1,
    kReceiveControlFile = 2,
    kReceiveDataFile = 3,
};

struct Subcommand {
    int code = 0;
    uint64_t count = 0;  // the file's announced bytes
    std::string name;    // the file's name: matched, never used as a path
};

// Parses a subcommand's line (without its LF); FALSE with the reason in
// *error for another code, a count that is not a decimal number of at
// most 18 digits, or a file without a name.
bool ParseSubcommand(const std::string& line, Subcommand* subcommand, std::string* error);

}  // namespace lpd
