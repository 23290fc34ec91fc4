// A virtual X server for one test, with xdotool to give it real key
// presses and clicks. Usable() says why a test must be skipped where no
// such server can run.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

class VirtualX {
public:
    // Starts the server and makes it the DISPLAY.
    VirtualX() {
        if (!Executable("/usr/bin/Xvfb") || !Executable("/usr/bin/xdotool")) {
            why_ = "Xvfb or xdotool is not installed (scripts/install-deps brings them)";
            return;
        }
        // The server picks a free display itself and names it once it
        // accepts clients, so tests running side by side never share one.
        int ready[2];
        if (pipe(ready) != 0) {
            why_ = "no pipe for the virtual X server";
            return;
        }
        std::string fd = std::to_string(ready[1]);  // made before the fork: the child may not allocate
        pid_ = fork();
        if (pid_ == 0) {
            // A test that crashes takes its X server with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(ready[0]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        struct pollfd wait = {ready[0], POLLIN, 0};
        char c;
        while (poll(&wait, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty()) {
            why_ = "the virtual X server did not start";
            return;
        }
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~VirtualX() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        unsetenv("DISPLAY");
    }
    VirtualX(const VirtualX&) = delete;
    VirtualX& operator=(const VirtualX&) = delete;

    // Empty when the server runs; else why not.
    const std::string& Unusable() const { return why_; }

    // The server's display name, for X clients a test starts.
    const std::string& Display() const { return display_; }

    // Runs xdotool for at most ten seconds (a search with --sync waits).
    int Xdotool(const std::string& args) const {
        std::string cmd = "DISPLAY=" + display_ + " timeout 10 /usr/bin/xdotool " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }

private:
    static bool Executable(const char* path) { return access(path, X_OK) == 0; }

    std::string display_;
    std::string why_;
    pid_t pid_ = -1;
};
