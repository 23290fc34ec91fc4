// A fresh machine for one test: a temporary root, the manual clock, and the
// test's thread as a process named "test". The machine must shut down
// cleanly at the end, with every task the test started gone.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "exec/kernel.h"
#include "platform/exec.h"
#include "platform/host.h"

class BootedPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/spoolsteward-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        if (!hostConf_.empty()) std::ofstream(root_ + "/host.conf") << hostConf_;
        PlatformConfig config;
        config.root = root_.c_str();
        config.manualClock = true;
        config.taskName = "test";
        ASSERT_TRUE(BootPlatform(config));
        booted_ = true;
    }

    void TearDown() override {
        if (booted_) {
            EXPECT_TRUE(ShutdownPlatform());
        }
        std::filesystem::remove_all(root_);
    }

    // Starts a task running `body`; the test must let it end.
    static Task* Start(const char* name, std::function<void()> body, LONG priority = 0) {
        kernel::TaskStart start;
        start.name = name;
        start.priority = priority;
        start.body = std::move(body);
        return kernel::StartTask(start);
    }

    std::string hostConf_;  // written to the root's host.conf before boot, unless empty
    std::string root_;
    bool booted_ = false;
};
