// The spool server's loop and the dispatch of requests and messages.
#include "capture/spool_server.h"

#include "capture/print_output.h"
#include "capture/spool_device.h"
#include "capture/spooling.h"
#include "core/memory_pool.h"

namespace {

// One process serves three message ports by turning their signal bits into masks, sleeping on all
// of them and passing each message to a handler in the print or spooling code. Handlers run one
// after another in this task, so two of them never work on a unit at once. A handler fills in the
// results before the loop here replies the message.
constexpr ULONG Bit(UBYTE sigBit) {
    return 1UL << sigBit;
}

void ServeRequests(SpoolDevice* device) {
    // Drains the port, because one signal can stand for several queued requests.
    while (auto* request = reinterpret_cast<IOStdReq*>(IExec->GetMsg(&device->requestPort))) {
        auto* unit = reinterpret_cast<SpoolUnit*>(request->io_Unit);
        if (request->io_Command == CMD_WRITE) {
            HandleWrite(device, unit, request);
        } else {
            HandleClose(device, unit, request);
        }
        // After the reply the request belongs to the client again, so nothing may touch it from
        // here on.
        IExec->ReplyMsg(&request->io_Message);
    }
}

// The next message for the server at controlPort, or NULL, after freeing
// the notices of ours that came back before it, all under one Forbid: a
// print in small chunks gets one back for every chunk, and the port and
// the pool's semaphore would each take the kernel lock again.
Message* NextControlMessage(SpoolDevice* device) {
    IExec->Forbid();
    Message* message = IExec->GetMsg(&device->controlPort);
    while (message && message->mn_Node.ln_Type != NT_MESSAGE) {
        FreeMemory(message);
        message = IExec->GetMsg(&device->controlPort);
    }
    IExec->Permit();
    return message;
}

// TRUE once SPM_QUIT came; the server is then under Forbid.
bool ServeControl(SpoolDevice* device) {
    bool quit = false;
    while (Message* message = NextControlMessage(device)) {
        auto* control = reinterpret_cast<SpoolMessage*>(message);
        bool validUnit = control->unit < device->unitCount;
        switch (control->command) {
            case SPM_PRINT:
                HandlePrint(device, control);
                break;
            case SPM_ABORTPRINT:
                if (validUnit) HandleAbortPrint(&device->units[control->unit], control->fileName);
                break;
            case SPM_PAUSE:
                if (validUnit) HandlePause(device, &device->units[control->unit], control->fileName, control->flag);
                break;
            case SPM_ABORTSPOOL:
                if (validUnit) AbortSpool(device, &device->units[control->unit], control->fileName);
                break;
            case SPM_QUIT:
                quit = true;
                IExec->Forbid();
                break;
            default:
                break;
        }
        IExec->ReplyMsg(message);
    }
    return quit;
}

}  // namespace

LONG SpoolServer() {
    Task* self = IExec->FindTask(nullptr);
    SpoolDevice* device = nullptr;
    // A CTRL-F that arrives before tc_UserData is set just leads to another wait.
    while (!device) {
        IExec->Wait(SIGBREAKF_CTRL_F);
        device = static_cast<SpoolDevice*>(self->tc_UserData);
    }
    const ULONG requests = Bit(device->requestPort.mp_SigBit);
    const ULONG control = Bit(device->controlPort.mp_SigBit);
    const ULONG ioReplies = Bit(device->ioReplyPort.mp_SigBit);
    bool quit = false;
    while (!quit) {
        ULONG received = IExec->Wait(requests | control | ioReplies);
        if (received & requests) ServeRequests(device);
        if (received & control) quit = ServeControl(device);
        if (!quit && (received & ioReplies)) HandleOutputReplies(device);
    }
    return 0;
}
