// A fresh machine for each DOS test: a temporary root, the manual clock
// (at a fixed date, in UTC), dos.library opened as programs open it, and a
// work drawer as the test process's current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dos.h"
#include "platform/host.h"

class DosTest : public ::testing::Test {
protected:
    // 2026-12-20 12:00:00 UTC, a Sunday: day 17885 since 1978-01-01.
    static constexpr ULONG kStartSeconds = 17885UL * 86400 + 12 * 3600;

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        char pattern[] = "/tmp/dos-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        PlatformConfig config;
        config.root = root_.c_str();
        config.manualClock = true;
        config.clockStartSeconds = kStartSeconds;
        config.taskName = "test";
        ASSERT_TRUE(BootPlatform(config));
        booted_ = true;
        library_ = IExec->OpenLibrary("dos.library", 0);
        ASSERT_NE(library_, nullptr);
        dos_ = reinterpret_cast<DOSIFace*>(IExec->GetInterface(library_, "main", 1, nullptr));
        ASSERT_NE(dos_, nullptr);
        work_ = root_ + "/T/work";
        std::filesystem::create_directory(work_);
        workLock_ = dos_->Lock("T:work", SHARED_LOCK);
        ASSERT_NE(workLock_, ZERO);
        oldDir_ = dos_->CurrentDir(workLock_);
    }

    void TearDown() override {
        if (dos_) {
            dos_->CurrentDir(oldDir_);
            dos_->UnLock(workLock_);
            IExec->DropInterface(reinterpret_cast<Interface*>(dos_));
        }
        if (library_) IExec->CloseLibrary(library_);
        if (booted_) {
            EXPECT_TRUE(ShutdownPlatform());
        }
        std::filesystem::remove_all(root_);
    }

    // Host-side helpers, to set up and check files without going through DOS.
    void WriteHostFile(const std::string& name, const std::string& content) {
        std::ofstream out(work_ + "/" + name, std::ios::binary);
        out << content;
    }
    std::string ReadHostFile(const std::string& name) {
        std::ifstream in(work_ + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool HostExists(const std::string& name) { return std::filesystem::exists(work_ + "/" + name); }

    std::string root_;
    std::string work_;
    bool booted_ = false;
    Library* library_ = nullptr;
    DOSIFace* dos_ = nullptr;
    BPTR workLock_ = ZERO;
    BPTR oldDir_ = ZERO;
};
