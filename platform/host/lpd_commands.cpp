// Parsing LPD's command lines (lpd_commands.h).
#include "host/lpd_commands.h"

namespace lpd {

namespace {

// The line's words after its code byte, split at blanks and tabs.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    // Index 0 is the code byte; both parsers have refused an empty line before they call this. A
    // line of the code byte alone gives no words.
    size_t at = 1;
    for (;;) {
        size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string::npos) return words;
        size_t end = line.find_first_of(" \t", start);
        words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return words;
        at = end;
    }
}

}  // namespace

bool ParseDaemonCommand(const std::string& line, DaemonCommand* command) {
    // A byte above 127 is refused whether char is signed or not: it is then either negative or
    // greater than 5.
    if (line.empty() || line[0] < kPrintWaitingJobs || line[0] > kRemoveJobs) return false;
    std::vector<std::string> words = Words(line);
    if (words.empty()) return false;
    command->code = line[0];
    command->queue = words[0];
    command->operands.assign(words.begin() + 1, words.end());
    return true;
}

bool ParseSubcommand(const std::string& line, Subcommand* subcommand, std::string* error) {
    *subcommand = Subcommand{};
    if (line.empty() || line[0] < kAbortJob || line[0] > kReceiveDataFile) {
        *error = "an unknown subcommand";
        return false;
    }
    subcommand->code = line[0];
    // An abort needs no operands, so whatever follows its code byte is ignored.
    if (subcommand->code == kAbortJob) return true;
    std::vector<std::string> words = Words(line);
    const char* what = subcommand->code == kReceiveControlFile ? "control file" : "data file";
    // Eighteen digits stay below 2^64, so stoull can neither overflow nor throw. "120 dfA001"
    // gives count 120, while a name with a blank in it makes three words and is refused.
    if (words.size() != 2 || words[0].size() > 18 || words[0].find_first_not_of("0123456789") != std::string::npos) {
        *error = std::string("the ") + what + "'s line is not \"COUNT NAME\"";
        return false;
    }
    subcommand->count = std::stoull(words[0]);
    subcommand->name = words[1];
    return true;
}

}  // namespace lpd
