// "fulldisk.device", unit 0: a device whose storage fills up, for tests of
// what a client learns when its data is not taken. It takes writes until
// `room` bytes are taken; the write that finds too little room fails with
// IOERR_ABORTED, as does every later one, and CloseDevice then gives the
// close result of a full disk (io_Error IOERR_ABORTED, io_Actual
// ERROR_DISK_FULL). Writes are done at once, in the caller's task.
#pragma once

#include <atomic>
#include <cstring>

#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "platform/dos.h"
#include "platform/exec.h"

class FullDiskDevice {
public:
    static constexpr const char* kName = "fulldisk.device";

    explicit FullDiskDevice(UQUAD room) {
        room_ = room;
        taken_ = 0;
        refused_ = 0;
        base_ = reinterpret_cast<Device*>(kernel::MakeLibrary(
            kName, 1, 0, sizeof(Device), {{"__device", kernel::DeviceVectors<Open, Close, BeginIO, AbortIO>()}}));
        IExec->AddDevice(base_);
    }
    ~FullDiskDevice() {
        IExec->RemDevice(base_);
        IExec->DeleteLibrary(&base_->dd_Library);
    }
    FullDiskDevice(const FullDiskDevice&) = delete;
    FullDiskDevice& operator=(const FullDiskDevice&) = delete;

    static UQUAD Taken() { return taken_; }
    static ULONG Refused() { return refused_; }  // writes that failed

private:
    static LONG Open(IORequest* request, ULONG unit, ULONG) {
        if (unit != 0) {
            request->io_Error = IOERR_OPENFAIL;
            request->io_Device = nullptr;
            return IOERR_OPENFAIL;
        }
        return kernel::DeviceOpened(request, nullptr);
    }
    static APTR Close(IORequest* request) {
        bool full = refused_ != 0;
        request->io_Error = full ? IOERR_ABORTED : 0;
        reinterpret_cast<IOStdReq*>(request)->io_Actual = full ? ERROR_DISK_FULL : 0;
        return kernel::DeviceClosed(request);
    }
    static void BeginIO(IORequest* ioRequest) {
        auto* request = reinterpret_cast<IOStdReq*>(ioRequest);
        ioRequest->io_Error = 0;
        ioRequest->io_Message.mn_Node.ln_Type = NT_MESSAGE;
        request->io_Actual = 0;
        if (ioRequest->io_Command != CMD_WRITE) {
            ioRequest->io_Error = IOERR_NOCMD;
        } else if (refused_ != 0 || taken_ + request->io_Length > room_) {
            ++refused_;
            ioRequest->io_Error = IOERR_ABORTED;
        } else {
            taken_ += request->io_Length;
            request->io_Actual = request->io_Length;
        }
        if (!(ioRequest->io_Flags & IOF_QUICK)) exec::ReplyMsg(&ioRequest->io_Message);
    }
    static void AbortIO(IORequest*) {}  // every write is done at once

    static inline std::atomic<UQUAD> room_{0};
    static inline std::atomic<UQUAD> taken_{0};
    static inline std::atomic<ULONG> refused_{0};
    Device* base_ = nullptr;
};
