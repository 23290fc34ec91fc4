// A machine whose display is the SDL backend on a virtual X server of its
// own (Xvfb), 640 × 480, with xdotool to act as the person at it. A test
// is skipped, with the reason, where no X server can be started.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "display/display.h"
#include "display/display_control.h"
#include "platform/intuition.h"
#include "support/booted_platform.h"
#include "support/virtual_x.h"

class SdlOnXvfb : public BootedPlatform {
protected:
    void SetUp() override {
        if (!x_.Unusable().empty()) GTEST_SKIP() << x_.Unusable();
        host::DisplayConfig& config = displayConfig_.emplace();
        config.backend = "sdl";
        config.screenWidth = 640;
        config.screenHeight = 480;
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        if (std::string(host::DisplayBackendName()) != "sdl") GTEST_SKIP() << "SDL could not open the X display";
        ASSERT_NE(OpenInterface("intuition.library", intuition_), nullptr);
    }

    int Xdotool(const std::string& args) { return x_.Xdotool(args); }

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

    VirtualX x_;  // made before the machine boots, gone after it shut down
    IntuitionIFace* intuition_ = nullptr;
};
