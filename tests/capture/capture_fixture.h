// A booted machine with what the capture needs of the program: dos and
// utility opened as the program opens them, the memory pool, and a spool
// drawer as the current directory, which the spool server inherits.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "capture/interception.h"
#include "capture/spool_device.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/messages.h"
#include "support/booted_platform.h"
#include "support/program_globals.h"
#include "support/spool_client.h"

class CaptureTest : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("dos.library", IDOS), nullptr);
        ASSERT_NE(OpenInterface("utility.library", IUtility), nullptr);
        ASSERT_TRUE(CreateMemoryPool());
        drawer_ = std::filesystem::path(root_) / "spool";
        std::filesystem::create_directories(drawer_);
        spoolLock_ = IDOS->Lock(drawer_.c_str(), SHARED_LOCK);
        ASSERT_NE(spoolLock_, ZERO);
        previousDir_ = IDOS->CurrentDir(spoolLock_);
    }

    void TearDown() override {
        if (device_) DeleteSpoolDevice(device_);
        if (port_) IExec->DeleteMsgPort(port_);
        if (spoolLock_) {
            IDOS->CurrentDir(previousDir_);
            IDOS->UnLock(spoolLock_);
        }
        DeleteMemoryPool();
        BootedPlatform::TearDown();
    }

    // spool.device with its own notify port, as StartCapture makes it.
    void MakeDevice(ULONG units = 2, ULONG bufferSize = 4096) {
        port_ = IExec->CreateMsgPort();
        ASSERT_NE(port_, nullptr);
        device_ = CreateSpoolDevice(port_, bufferSize, 0, units);
        ASSERT_NE(device_, nullptr);
    }

    // spool.device's client calls, as the tests of this folder name them.
    static IOStdReq* OpenUnit(ULONG unit, BYTE* error = nullptr) { return spool_client::Open(unit, error); }
    static BYTE Write(IOStdReq* request, const void* data, ULONG length) {
        return spool_client::Write(request, data, length);
    }
    static BYTE Write(IOStdReq* request, const std::string& text) { return spool_client::Write(request, text); }
    static void Close(IOStdReq* request) { spool_client::Close(request); }
    static void Free(IOStdReq* request) { spool_client::Free(request); }

    // The notices that stand in the notify port, replied.
    std::vector<SpoolMessage> TakeNotices() {
        std::vector<SpoolMessage> notices;
        while (Message* message = IExec->GetMsg(port_)) {
            if (message->mn_Node.ln_Type == NT_MESSAGE) {
                notices.push_back(*reinterpret_cast<SpoolMessage*>(message));
                IExec->ReplyMsg(message);
            } else {
                FreeMemory(message);
            }
        }
        return notices;
    }

    // Sends a message of the main program to the server and takes its
    // reply; returns the reply's flag.
    WORD Control(UWORD command, UWORD unit, const char* fileName, const char* deviceName = nullptr, LONG deviceUnit = 0,
                 WORD flag = 0) {
        auto* message = reinterpret_cast<SpoolMessage*>(CreateMessage(port_, sizeof(SpoolMessage)));
        if (!message) {
            ADD_FAILURE() << "no memory for the message";
            return -1;
        }
        message->command = command;
        message->unit = unit;
        message->flag = flag;
        message->deviceName = deviceName;
        message->deviceUnit = deviceUnit;
        std::strncpy(message->fileName, fileName, SPOOL_NAME_SIZE - 1);
        IExec->PutMsg(&device_->controlPort, &message->message);
        WaitForReply(&message->message);
        IExec->Forbid();
        IExec->Remove(&message->message.mn_Node);
        IExec->Permit();
        WORD result = message->flag;
        FreeMemory(message);
        return result;
    }

    std::string Spooled(const std::string& name) const { return HostFileContents(drawer_ / name); }

    std::vector<std::string> DrawerFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(drawer_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs `body` in a task named `name` and waits until it has ended.
    static void RunTask(const char* name, std::function<void()> body) {
        Task* self = IExec->FindTask(nullptr);
        bool done = false;
        Task* task = Start(name, [&] {
            body();
            IExec->Forbid();
            done = true;
            IExec->Signal(self, SIGBREAKF_CTRL_D);
            IExec->Permit();
        });
        ASSERT_NE(task, nullptr);
        for (;;) {
            IExec->Forbid();
            bool ended = done;
            IExec->Permit();
            if (ended) break;
            IExec->Wait(SIGBREAKF_CTRL_D);
        }
        while (IExec->FindTask(name)) ClockDelay(1000);
    }

    ProgramGlobals globals_;  // the settings and the device table a test sets go after it
    std::filesystem::path drawer_;
    BPTR spoolLock_ = ZERO;
    BPTR previousDir_ = ZERO;
    MsgPort* port_ = nullptr;
    SpoolDevice* device_ = nullptr;
};
