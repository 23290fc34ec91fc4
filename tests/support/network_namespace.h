// A network namespace of a test's own, with a mount namespace beside it,
// so that daemons the test starts in it (a system bus, an avahi-daemon)
// see only its interfaces and keep their files under a /run of its own,
// never the machine's. As root it is `unshare --net --mount`, else
// `unshare --map-root-user` with them. A process that holds it sleeps in
// it; every command runs in it through nsenter.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/program_process.h"

class NetworkNamespace {
public:
    explicit NetworkNamespace(const std::filesystem::path& dir) : dir_(dir) {
        std::vector<std::string> args;
        if (geteuid() != 0) args.push_back("--map-root-user");
        args.insert(args.end(), {"--net", "--mount", "sleep", "600"});
        holder_ = std::make_unique<ProgramProcess>(dir_, "/usr/bin/unshare", "netns-");
        if (!holder_->Start(args, "/dev/null")) return;
        std::string ours = Namespace("self");
        made_ = Within(10,
                       [&] {
                           std::string theirs = Namespace(std::to_string(holder_->Pid()));
                           return holder_->Ended() || (!theirs.empty() && theirs != ours);
                       }) &&
                !holder_->Ended();
    }

    // Whether the namespace was made; else Why() tells why not.
    bool Made() const { return made_; }
    std::string Why() const { return holder_ ? holder_->Errors() : "unshare cannot be started"; }

    // The command and its arguments as run in the namespace.
    std::vector<std::string> Command(const std::vector<std::string>& command) const {
        std::vector<std::string> args{"--target", std::to_string(holder_->Pid())};
        if (geteuid() != 0) args.insert(args.end(), {"--user", "--preserve-credentials"});
        args.insert(args.end(), {"--net", "--mount", "--"});
        args.insert(args.end(), command.begin(), command.end());
        return args;
    }

    // Starts `command` in the namespace; its streams in the directory,
    // named after `name`.
    std::unique_ptr<ProgramProcess> Start(const std::string& name, const std::vector<std::string>& command) const {
        auto process = std::make_unique<ProgramProcess>(dir_, "/usr/bin/nsenter", name + "-");
        if (!process->Start(Command(command), "/dev/null")) return nullptr;
        return process;
    }

    // Runs `command` in the namespace to its end: what it wrote, and its
    // exit code in *code.
    std::string Run(const std::vector<std::string>& command, int* code = nullptr) const {
        std::unique_ptr<ProgramProcess> process = Start("run", command);
        int status = process ? process->ExitCode() : -1;
        if (code) *code = status;
        return process ? process->Output() + process->Errors() : "";
    }

private:
    static std::string Namespace(const std::string& pid) {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/" + pid + "/ns/net", error).string();
    }
    std::filesystem::path dir_;
    std::unique_ptr<ProgramProcess> holder_;
    bool made_ = false;
};
