// Runs the real spoolctl binary against the machine of a root, as a user
// at the shell would: alone and waited for, or several at once.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace spoolctl_run {

struct Result {
    int code = -1;  // the exit code, -1 when it did not exit
    std::string errors;
};

// Starts spoolctl with `args` for the machine of `root`; its standard
// input is the file `input`, its standard error goes to the file `errors`.
inline pid_t Spawn(const std::filesystem::path& root, const std::vector<std::string>& args,
                   const std::filesystem::path& errors, const std::filesystem::path& input = "/dev/null") {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SPOOLSTEWARD_ROOT", root.c_str(), 1);
        if (!freopen(input.c_str(), "r", stdin) || !freopen(errors.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv{const_cast<char*>("spoolctl")};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(SPOOLCTL_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for a spoolctl that Spawn started.
inline Result Finish(pid_t pid, const std::filesystem::path& errors) {
    Result result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.code = WEXITSTATUS(status);
    std::ifstream in(errors, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    return result;
}

// Runs spoolctl to its end; its standard error is kept in `errors`.
inline Result Run(const std::filesystem::path& root, const std::vector<std::string>& args,
                  const std::filesystem::path& errors, const std::filesystem::path& input = "/dev/null") {
    return Finish(Spawn(root, args, errors, input), errors);
}

// TRUE once the machine of `root` captures printer output: the bridge
// serves before the program has started its capture, and spool.device
// opens (an empty job makes no file) once it has.
inline bool Captures(const std::filesystem::path& root) {
    return Run(root, {"print", "--device", "spool.device", "--unit", "0"}, root / "spoolctl-probe.txt").code == 0;
}

}  // namespace spoolctl_run
