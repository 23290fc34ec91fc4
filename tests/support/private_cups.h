// A CUPS of a test's own, for the tests and benches that print from Linux
// programs into the machine: cupsd on a private configuration in a drawer
// of its own, served on a Unix socket of its own; every CUPS command run
// through it talks to that cupsd (CUPS_SERVER).
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/host_file.h"
#include "support/program_process.h"

class PrivateCups {
public:
    static constexpr const char* kDaemon = "/usr/sbin/cupsd";

    PrivateCups() {
        char pattern[] = "/tmp/spoolsteward-cups-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        // cupsd runs its backends as the user lp when it runs as root.
        chmod(dir_.c_str(), 0755);
        for (const char* sub : {"etc", "spool", "cache", "state", "tmp", "log"})
            std::filesystem::create_directory(dir_ / sub);
        // The backends, as lp, keep their temporary files there, as in
        // CUPS's own spool (the ipp backend does for a PDF queue).
        chmod((dir_ / "tmp").c_str(), 01777);
        std::ofstream(dir_ / "cupsd.conf") << "Listen " << Socket() << "\n"
                                           << "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                           << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                           << "</Policy>\n";
        std::ofstream(dir_ / "cups-files.conf")
            << "ServerRoot " << (dir_ / "etc").string() << "\nRequestRoot " << (dir_ / "spool").string()
            << "\nCacheDir " << (dir_ / "cache").string() << "\nStateDir " << (dir_ / "state").string() << "\nTempDir "
            << (dir_ / "tmp").string() << "\nErrorLog " << (dir_ / "log/error_log").string() << "\nAccessLog "
            << (dir_ / "log/access_log").string() << "\nPageLog " << (dir_ / "log/page_log").string()
            << "\nServerBin /usr/lib/cups\n";
        setenv("CUPS_SERVER", Socket().c_str(), 1);
    }
    ~PrivateCups() {
        if (daemon_ && !daemon_->Ended()) {
            daemon_->Signal(SIGTERM);
            daemon_->Wait();
        }
        unsetenv("CUPS_SERVER");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Starts cupsd and waits until it answers; false when it does not.
    bool Start() {
        if (dir_.empty()) return false;
        daemon_ = std::make_unique<ProgramProcess>(dir_, kDaemon, "cupsd-");
        if (!daemon_->Start({"-f", "-c", (dir_ / "cupsd.conf").string(), "-s", (dir_ / "cups-files.conf").string()}))
            return false;
        return daemon_->WaitFor([this] { return Run("lpstat", {"-r"}).find("is running") != std::string::npos; });
    }

    // Runs a CUPS command to its end; what it wrote, and its exit code in
    // *code.
    std::string Run(const std::string& command, const std::vector<std::string>& args, int* code = nullptr) {
        std::string path = "/usr/bin/" + command;
        if (!std::filesystem::exists(path)) path = "/usr/sbin/" + command;
        ProgramProcess process(dir_, path.c_str(), command + "-");
        int status = process.Start(args, "/dev/null") ? process.ExitCode() : -1;
        if (code) *code = status;
        return process.Output() + process.Errors();
    }

    std::string ErrorLog() const { return HostFileContents(dir_ / "log/error_log"); }

private:
    std::string Socket() const { return (dir_ / "cups.sock").string(); }

    std::filesystem::path dir_;
    std::unique_ptr<ProgramProcess> daemon_;
};
