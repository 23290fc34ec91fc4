// A fresh machine whose host.conf the test writes before boot: a temporary
// root, the manual clock, the test's thread as a process named "test".
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "exec/kernel.h"
#include "platform/exec.h"
#include "platform/host.h"

class PortFixture : public ::testing::Test {
protected:
    void Boot(const std::string& hostConf) {
        char pattern[] = "/tmp/spoolsteward-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        std::ofstream(root_ + "/host.conf") << hostConf;
        PlatformConfig config;
        config.root = root_.c_str();
        config.manualClock = true;
        config.taskName = "test";
        ASSERT_TRUE(BootPlatform(config));
        booted_ = true;
        port_ = IExec->CreateMsgPort();
    }

    void TearDown() override {
        if (booted_) {
            IExec->DeleteMsgPort(port_);
            EXPECT_TRUE(ShutdownPlatform());
        }
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    template <typename Request>
    static IORequest* Io(Request* request) {
        return reinterpret_cast<IORequest*>(request);
    }

    template <typename Request>
    Request* NewRequest() {
        return reinterpret_cast<Request*>(IExec->CreateIORequest(port_, sizeof(Request)));
    }

    std::string Contents(const std::string& relative) const {
        std::ifstream in(root_ + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static BYTE Write(IORequest* request, const void* data, ULONG length, UWORD command = CMD_WRITE) {
        auto* std = reinterpret_cast<IOStdReq*>(request);
        std->io_Command = command;
        std->io_Data = const_cast<void*>(data);
        std->io_Length = length;
        return IExec->DoIO(request);
    }

    // Waits (a host thread's moment at a time) until `done` holds; the
    // condition depends on other threads, not on platform time.
    static bool Eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            usleep(1000);
        }
        return done();
    }

    static Task* Start(const char* name, std::function<void()> body) {
        kernel::TaskStart start;
        start.name = name;
        start.body = std::move(body);
        return kernel::StartTask(start);
    }

    std::string root_;
    bool booted_ = false;
    MsgPort* port_ = nullptr;
};
