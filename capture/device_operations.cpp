// Open, Close, BeginIO and AbortIO of spool.device. They run in the
// clients' tasks; Open and Close hold the device's lock, BeginIO only
// marks and queues.
#include "capture/device_operations.h"

#include "capture/spool_device.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/messages.h"
#include "core/spool_names.h"
#include "platform/parallel.h"

namespace {

constexpr LONG kProgramNameSize = 80;

SpoolDevice* DeviceOf(DeviceManagerInterface* self) {
    return reinterpret_cast<SpoolDevice*>(self->Data.LibBase);
}

SpoolUnit* UnitOf(IORequest* request) {
    return reinterpret_cast<SpoolUnit*>(request->io_Unit);
}

// The opener's program name, else its task's name, without a path.
void TakeOpenerName(SpoolUnit* unit) {
    char programName[kProgramNameSize];
    CONST_STRPTR name;
    if (IDOS->GetProgramName(programName, kProgramNameSize)) {
        name = IDOS->FilePart(programName);
    } else {
        CONST_STRPTR taskName = IExec->FindTask(nullptr)->tc_Node.ln_Name;
        name = taskName ? IDOS->FilePart(taskName) : "";
    }
    SetJobName(unit->jobName, name, MAX_OPENER_NAME);
    unit->opener = IExec->FindTask(nullptr);
    unit->namedByCommand = 0;
}

// A message port and the close request in one block of the shared pool.
struct CloseBlock {
    MsgPort port;
    IOStdReq request;
};

// Hands the unit's job to the server to finish, waits until it has, and
// passes the job's fate on to the client's request.
void FinishJob(SpoolDevice* device, IORequest* request) {
    CloseBlock* block;
    while (!(block = static_cast<CloseBlock*>(AllocateMemory(sizeof(CloseBlock))))) IDOS->Delay(RETRY_TICKS);
    block->port.mp_Node.ln_Type = NT_MSGPORT;
    block->port.mp_Flags = PA_SIGNAL;
    block->port.mp_SigBit = SIGB_SINGLE;
    block->port.mp_SigTask = IExec->FindTask(nullptr);
    IExec->NewList(&block->port.mp_MsgList);
    block->request.io_Message.mn_ReplyPort = &block->port;
    block->request.io_Message.mn_Length = sizeof(IOStdReq);
    block->request.io_Device = request->io_Device;
    block->request.io_Unit = request->io_Unit;
    block->request.io_Command = SPCMD_CLOSEUNIT;
    IExec->SetSignal(0, SIGF_SINGLE);
    IExec->PutMsg(&device->requestPort, &block->request.io_Message);
    IExec->WaitPort(&block->port);
    request->io_Error = block->request.io_Error;
    if (request->io_Message.mn_Length >= sizeof(IOStdReq)) {
        reinterpret_cast<IOStdReq*>(request)->io_Actual = block->request.io_Actual;
    }
    FreeMemory(block);
}

void AnswerStatus(IORequest* request) {
    if (request->io_Message.mn_Length < sizeof(IOExtPar)) {
        request->io_Error = IOERR_BADLENGTH;
        return;
    }
    reinterpret_cast<IOExtPar*>(request)->io_Status = IOPTF_PARSEL;  // selected, not busy, paper present
}

// The query's record as the port devices give it (platform/exec.h).
void AnswerSpoolDeviceQuery(IOStdReq* request) {
    static UWORD commands[] = {PDCMD_QUERY, CMD_WRITE, NSCMD_DEVICEQUERY, 0};
    AnswerDeviceQuery(request, NSDEVTYPE_PARALLEL, commands);
}

bool IsQueued(const MsgPort* port, const IORequest* request) {
    for (const Node* node = port->mp_MsgList.lh_Head; node->ln_Succ; node = node->ln_Succ) {
        if (node == &request->io_Message.mn_Node) return true;
    }
    return false;
}

}  // namespace

ULONG SpoolObtain(struct Interface* self) {
    return __atomic_fetch_add(&self->Data.RefCount, 1, __ATOMIC_ACQ_REL);
}
ULONG SpoolRelease(struct Interface* self) {
    return __atomic_fetch_sub(&self->Data.RefCount, 1, __ATOMIC_ACQ_REL);
}

LONG SpoolOpen(struct DeviceManagerInterface* self, struct IORequest* request, ULONG unitNumber, ULONG) {
    SpoolDevice* device = DeviceOf(self);
    IExec->ObtainSemaphore(&device->lock);
    if (unitNumber >= device->unitCount || device->units[unitNumber].openCount != 0) {
        request->io_Error = IOERR_OPENFAIL;
        request->io_Device = reinterpret_cast<Device*>(-1);
        IExec->ReleaseSemaphore(&device->lock);
        return IOERR_OPENFAIL;
    }
    SpoolUnit* unit = &device->units[unitNumber];
    TakeOpenerName(unit);
    request->io_Unit = reinterpret_cast<Unit*>(unit);
    request->io_Message.mn_Node.ln_Type = NT_REPLYMSG;
    request->io_Error = 0;
    request->io_Flags = 0;
    device->device.dd_Library.lib_OpenCnt++;
    unit->openCount++;
    IExec->ReleaseSemaphore(&device->lock);
    return 0;
}

APTR SpoolClose(struct DeviceManagerInterface* self, struct IORequest* request) {
    SpoolDevice* device = DeviceOf(self);
    SpoolUnit* unit = UnitOf(request);
    IExec->ObtainSemaphore(&device->lock);
    FinishJob(device, request);
    device->device.dd_Library.lib_OpenCnt--;
    request->io_Device = reinterpret_cast<Device*>(-1);
    request->io_Unit = reinterpret_cast<Unit*>(-1);
    unit->openCount--;
    IExec->ReleaseSemaphore(&device->lock);
    return nullptr;
}

APTR SpoolExpunge(struct DeviceManagerInterface*) {
    return nullptr;
}

void SpoolBeginIO(struct DeviceManagerInterface* self, struct IORequest* request) {
    request->io_Error = 0;
    request->io_Message.mn_Node.ln_Type = NT_MESSAGE;
    switch (request->io_Command) {
        case CMD_WRITE:
            request->io_Flags &= ~IOF_QUICK;
            IExec->PutMsg(&DeviceOf(self)->requestPort, &request->io_Message);
            return;
        case PDCMD_QUERY:
            AnswerStatus(request);
            break;
        case NSCMD_DEVICEQUERY:
            AnswerSpoolDeviceQuery(reinterpret_cast<IOStdReq*>(request));
            break;
        default:
            request->io_Error = IOERR_NOCMD;
            break;
    }
    if (!(request->io_Flags & IOF_QUICK)) IExec->ReplyMsg(&request->io_Message);
}

// The mark is set only while the request still waits for the server: the
// server reads it when it takes the request, and a request it has taken
// runs to its end.
void SpoolAbortIO(struct DeviceManagerInterface* self, struct IORequest* request) {
    IExec->Forbid();
    if (IsQueued(&DeviceOf(self)->requestPort, request)) request->io_Error = IOERR_ABORTED;
    IExec->Permit();
}
