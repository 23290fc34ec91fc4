// A fresh machine whose host.conf the test writes before boot, with a
// reply port for the test's requests and helpers to fill and send them.
#pragma once

#include <string>

#include "support/booted_platform.h"
#include "support/eventually.h"

class PortFixture : public BootedPlatform {
protected:
    void Boot(const std::string& hostConf) {
        hostConf_ = hostConf;
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        port_ = IExec->CreateMsgPort();
    }

    void TearDown() override {
        if (port_) IExec->DeleteMsgPort(port_);
        port_ = nullptr;
        BootedPlatform::TearDown();
    }

    template <typename Request>
    static IORequest* Io(Request* request) {
        return reinterpret_cast<IORequest*>(request);
    }

    template <typename Request>
    Request* NewRequest() {
        return reinterpret_cast<Request*>(IExec->CreateIORequest(port_, sizeof(Request)));
    }

    // Fills in a command with its data, clearing what a former one did.
    static void Prepare(IORequest* request, UWORD command, const void* data, ULONG length) {
        auto* std = reinterpret_cast<IOStdReq*>(request);
        std->io_Command = command;
        std->io_Data = const_cast<void*>(data);
        std->io_Length = length;
        std->io_Actual = 0;
    }

    static BYTE Write(IORequest* request, const void* data, ULONG length, UWORD command = CMD_WRITE) {
        Prepare(request, command, data, length);
        return IExec->DoIO(request);
    }

    // Starts a write that the test waits for, aborts or leaves to close.
    static void SendWrite(IORequest* request, const void* data, ULONG length) {
        Prepare(request, CMD_WRITE, data, length);
        IExec->SendIO(request);
    }

    MsgPort* port_ = nullptr;
};
