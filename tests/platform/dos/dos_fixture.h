// A fresh machine for each DOS test: a temporary root, the manual clock
// (at a fixed date, in UTC), dos.library opened as programs open it, and a
// work drawer as the test process's current directory.
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/dos.h"
#include "support/booted_platform.h"

class DosTest : public BootedPlatform {
protected:
    // 2026-12-20 12:00:00 UTC, a Sunday: day 17885 since 1978-01-01.
    static constexpr ULONG kStartSeconds = 17885UL * 86400 + 12 * 3600;

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        clockStartSeconds_ = kStartSeconds;
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("dos.library", dos_), nullptr);
        work_ = root_ + "/T/work";
        std::filesystem::create_directory(work_);
        workLock_ = dos_->Lock("T:work", SHARED_LOCK);
        ASSERT_NE(workLock_, ZERO);
        oldDir_ = dos_->CurrentDir(workLock_);
    }

    void TearDown() override {
        if (workLock_) {
            dos_->CurrentDir(oldDir_);
            dos_->UnLock(workLock_);
        }
        BootedPlatform::TearDown();
    }

    // Host-side helpers, to set up and check files without going through DOS.
    void WriteHostFile(const std::string& name, const std::string& content) {
        StoreHostFile(work_ + "/" + name, content);
    }
    std::string ReadHostFile(const std::string& name) { return HostFileContents(work_ + "/" + name); }
    bool HostExists(const std::string& name) { return std::filesystem::exists(work_ + "/" + name); }

    std::string work_;
    DOSIFace* dos_ = nullptr;
    BPTR workLock_ = ZERO;
    BPTR oldDir_ = ZERO;
};
