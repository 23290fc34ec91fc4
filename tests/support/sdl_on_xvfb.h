// A machine whose display is the SDL backend on a virtual X server of its
// own (Xvfb), 640 × 480, with xdotool to act as the person at it. A test
// is skipped, with the reason, where no X server can be started.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/display.h"
#include "host/display_control.h"
#include "platform/intuition.h"
#include "support/booted_platform.h"

inline bool Executable(const char* path) {
    return access(path, X_OK) == 0;
}

class SdlOnXvfb : public BootedPlatform {
protected:
    void SetUp() override {
        if (!Executable("/usr/bin/Xvfb") || !Executable("/usr/bin/xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps brings them)";
        display_ = ":" + std::to_string(90 + getpid() % 100);
        std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
        xvfb_ = fork();
        if (xvfb_ == 0) {
            // A test that crashes takes its X server with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execl("/usr/bin/Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        struct stat st;
        for (int i = 0; i < 100 && stat(socket.c_str(), &st) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (stat(socket.c_str(), &st) != 0) GTEST_SKIP() << "the virtual X server did not start";
        setenv("DISPLAY", display_.c_str(), 1);
        host::DisplayConfig& config = displayConfig_.emplace();
        config.backend = "sdl";
        config.screenWidth = 640;
        config.screenHeight = 480;
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        if (std::string(host::DisplayBackendName()) != "sdl") GTEST_SKIP() << "SDL could not open the X display";
        ASSERT_NE(OpenInterface("intuition.library", intuition_), nullptr);
    }

    void TearDown() override {
        BootedPlatform::TearDown();
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
        unsetenv("DISPLAY");
    }

    // Runs xdotool for at most ten seconds (a search with --sync waits).
    int Xdotool(const std::string& args) {
        std::string cmd = "DISPLAY=" + display_ + " timeout 10 /usr/bin/xdotool " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }

    // Messages until `count` arrived or five seconds passed.
    std::vector<IntuiMessage> Collect(Window* w, size_t count) {
        std::vector<IntuiMessage> out;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (out.size() < count && std::chrono::steady_clock::now() < until) {
            host::WaitInputIdle();
            while (auto* m = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(w->UserPort))) {
                out.push_back(*m);
                IExec->ReplyMsg(&m->ExecMessage);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return out;
    }

    std::string display_;
    pid_t xvfb_ = -1;
    IntuitionIFace* intuition_ = nullptr;
};
