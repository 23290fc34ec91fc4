// Runs the real spoolctl binary against the machine of a root, as a user
// at the shell would, through ProgramProcess.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/program_process.h"

namespace spoolctl_run {

struct Result {
    int code = -1;  // the exit code, -1 when it did not exit
    std::string errors;
};

// A spoolctl process for `root` whose output files are its own, also among
// several at once and in forked children.
inline ProgramProcess* New(const std::filesystem::path& root) {
    static int runs = 0;
    std::string streams = "spoolctl-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + "-";
    return new ProgramProcess(root, SPOOLCTL_BINARY, streams);
}

inline Result Finish(ProgramProcess& spoolctl) {
    return {spoolctl.ExitCode(), spoolctl.Errors()};
}

// Runs spoolctl with `args` to its end; its standard input is the file
// `input`.
inline Result Run(const std::filesystem::path& root, const std::vector<std::string>& args,
                  const std::string& input = "/dev/null") {
    std::unique_ptr<ProgramProcess> spoolctl(New(root));
    if (!spoolctl->Start(args, input)) return {};
    return Finish(*spoolctl);
}

// TRUE once the machine of `root` captures printer output: the bridge
// holds a print until the program has started its capture, and then
// spool.device opens (an empty job makes no file).
inline bool Captures(const std::filesystem::path& root) {
    return Run(root, {"print", "--device", "spool.device", "--unit", "0"}).code == 0;
}

}  // namespace spoolctl_run
