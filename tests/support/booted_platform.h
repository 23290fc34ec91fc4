// A fresh machine for one test: a temporary root, the manual clock, and the
// test's thread as a process named "test". A fixture sets hostConf_,
// clockStartSeconds_ or displayConfig_ before SetUp, and opens what it
// uses with OpenInterface after. The machine must shut down cleanly at the
// end, with every task the test started gone.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "exec/kernel.h"
#include "platform/exec.h"
#include "platform/host.h"
#include "support/host_file.h"
#include "support/temp_root.h"

class BootedPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        if (displayConfig_) host::SetDisplayConfig(*displayConfig_);
        if (!hostConf_.empty()) WriteContents("host.conf", hostConf_);
        Boot();
    }

    void Boot() {
        PlatformConfig config;
        config.root = root_.c_str();
        config.manualClock = true;
        config.clockStartSeconds = clockStartSeconds_;
        config.taskName = "test";
        config.workbench = workbench_;
        ASSERT_TRUE(BootPlatform(config));
        booted_ = true;
    }

    // Takes the machine down and boots it again on the same root, as a
    // restart of the machine would. What OpenInterface opened is closed
    // first; the test opens it again.
    void Reboot() {
        for (auto close = closers_.rbegin(); close != closers_.rend(); ++close) (*close)();
        closers_.clear();
        ASSERT_TRUE(ShutdownPlatform());
        booted_ = false;
        Boot();
    }

    void TearDown() override {
        if (booted_) {
            for (auto close = closers_.rbegin(); close != closers_.rend(); ++close) (*close)();
            closers_.clear();
            EXPECT_TRUE(ShutdownPlatform());
            booted_ = false;
        }
        if (displayConfig_) host::SetDisplayConfig(host::DisplayConfig{});
        temp_.Clear();  // a test that sets up again gets a fresh root
    }

    // Starts a task running `body`; the test must let it end.
    static Task* Start(const char* name, std::function<void()> body, LONG priority = 0) {
        kernel::TaskStart start;
        start.name = name;
        start.priority = priority;
        start.body = std::move(body);
        return kernel::StartTask(start);
    }

    // Opens the library `name` and its main interface as programs open
    // them, into `iface`: a member of the fixture or a global such as IDOS,
    // never a local, since both are closed again (newest first, `iface`
    // cleared) just before the machine shuts down. Returns the library, or
    // nullptr when it or its interface does not open.
    template <typename IFace>
    Library* OpenInterface(const char* name, IFace*& iface) {
        Library* base = IExec->OpenLibrary(name, 0);
        if (!base) return nullptr;
        iface = reinterpret_cast<IFace*>(IExec->GetInterface(base, "main", 1, nullptr));
        if (!iface) {
            IExec->CloseLibrary(base);
            return nullptr;
        }
        closers_.push_back([base, &iface] {
            IExec->DropInterface(reinterpret_cast<Interface*>(iface));
            iface = nullptr;
            IExec->CloseLibrary(base);
        });
        return base;
    }

    // What a file below the root holds, read and written on the host.
    std::string Contents(const std::string& relative) const { return HostFileContents(root_ + "/" + relative); }
    void WriteContents(const std::string& relative, const std::string& content) const {
        StoreHostFile(root_ + "/" + relative, content);
    }

private:
    TempRoot temp_;  // before root_, which is its path
    std::vector<std::function<void()>> closers_;

protected:
    const std::string root_ = temp_.Path().string();
    std::string hostConf_;                              // written to the root's host.conf before boot, unless empty
    ULONG clockStartSeconds_ = 0;                       // where the manual clock starts; 0: the host's time now
    std::optional<host::DisplayConfig> displayConfig_;  // when set, the display to boot with, reset after shutdown
    bool workbench_ = false;                            // the Workbench process starts at boot
    bool booted_ = false;
};
