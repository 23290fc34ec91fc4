// Creating and removing spool.device: the base with its units, the two
// interfaces and the 68k jump table, and the server process.
#include "capture/spool_device.h"

#include <cstddef>

#include "capture/device_operations.h"
#include "capture/jump_table.h"
#include "capture/spool_server.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/version.h"

namespace {

constexpr UWORD kVersion = 40;
constexpr UWORD kRevision = 5;
constexpr ULONG kServerStack = 8192;

// The auto parameter deduces each function's own pointer type, so methods with different
// signatures fit into one table of APTRs.
APTR Method(auto function) {
    return reinterpret_cast<APTR>(function);
}

const APTR mainVectors[] = {Method(SpoolObtain), Method(SpoolRelease), nullptr, nullptr, reinterpret_cast<APTR>(-1)};
// The system finds methods by position, so the order must match DeviceManagerInterface. A nullptr
// holds the place of a method that is not provided; leaving one out would move BeginIO and AbortIO
// into the wrong slots. The -1 ends the table.
const APTR deviceVectors[] = {Method(SpoolObtain),
                              Method(SpoolRelease),
                              nullptr,
                              nullptr,
                              Method(SpoolOpen),
                              Method(SpoolClose),
                              Method(SpoolExpunge),
                              nullptr,
                              Method(SpoolBeginIO),
                              Method(SpoolAbortIO),
                              reinterpret_cast<APTR>(-1)};

// The signal bits are fixed numbers because AllocSignal works only for the calling task, and these
// ports signal the server. Each port needs a bit of its own for the server to tell them apart.
void InitPort(MsgPort* port, Process* server, UBYTE sigBit) {
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_Flags = PA_SIGNAL;
    port->mp_SigBit = sigBit;
    port->mp_SigTask = server;
    IExec->NewList(&port->mp_MsgList);
}

}  // namespace

struct SpoolDevice* CreateSpoolDevice(struct MsgPort* notifyPort, ULONG bufferSize, LONG priority, ULONG unitCount) {
    // Checked before anything is allocated, so a refusal leaves nothing to undo. Both maximums are
    // themselves accepted.
    if (unitCount < 1 || unitCount > MAX_SPOOL_UNITS || bufferSize > MAX_BUFFER_SIZE) return nullptr;
    const TagItem mainTags[] = {{MIT_Name, reinterpret_cast<uintptr_t>("main")},
                                {MIT_VectorTable, reinterpret_cast<uintptr_t>(mainVectors)},
                                {MIT_Version, 1},
                                {TAG_DONE, 0}};
    const TagItem deviceTags[] = {{MIT_Name, reinterpret_cast<uintptr_t>("__device")},
                                  {MIT_VectorTable, reinterpret_cast<uintptr_t>(deviceVectors)},
                                  {MIT_Version, 1},
                                  {TAG_DONE, 0}};
    const TagItem* interfaces[] = {mainTags, deviceTags, nullptr};
    // The data size covers the base up to `units` plus exactly unitCount units. With a unitCount
    // of 2, only units[0] and units[1] have memory, which is why SpoolOpen and HandlePrint compare
    // the unit number with unitCount first.
    const TagItem tags[] = {{CLT_Vector68K, reinterpret_cast<uintptr_t>(spoolJumpTable)},
                            {CLT_Interfaces, reinterpret_cast<uintptr_t>(interfaces)},
                            {CLT_DataSize, offsetof(SpoolDevice, units) + unitCount * sizeof(SpoolUnit)},
                            {TAG_DONE, 0}};
    auto* device = reinterpret_cast<SpoolDevice*>(IExec->CreateLibrary(tags));
    if (!device) return nullptr;

    // The priority is narrowed to BYTE and widened again with its sign, so -5 stays -5 in the tag.
    const TagItem processTags[] = {{NP_Name, reinterpret_cast<uintptr_t>(SPOOL_DEVICE_NAME)},
                                   {NP_Entry, reinterpret_cast<uintptr_t>(SpoolServer)},
                                   {NP_Priority, static_cast<uintptr_t>(static_cast<BYTE>(priority))},
                                   {NP_StackSize, kServerStack},
                                   {TAG_DONE, 0}};
    Process* server = IDOS->CreateNewProc(processTags);
    if (!server) {
        // The device is not yet in the system's list and no server exists, so deleting the base is
        // the whole cleanup.
        IExec->DeleteLibrary(&device->device.dd_Library);
        return nullptr;
    }

    Library* header = &device->device.dd_Library;
    header->lib_Node.ln_Type = NT_DEVICE;
    header->lib_Node.ln_Name = const_cast<char*>(SPOOL_DEVICE_NAME);
    // LIBF_CHANGED marks the header as altered, since its fields are set by hand here and an
    // earlier checksum would no longer fit.
    header->lib_Flags = LIBF_SUMUSED | LIBF_CHANGED;
    header->lib_Version = kVersion;
    header->lib_Revision = kRevision;
    header->lib_IdString = const_cast<char*>(VersionIdString());

    InitPort(&device->requestPort, server, REQUEST_PORT_SIGBIT);
    InitPort(&device->controlPort, server, CONTROL_PORT_SIGBIT);
    InitPort(&device->ioReplyPort, server, IOREPLY_PORT_SIGBIT);
    for (ULONG n = 0; n < unitCount; ++n) {
        SpoolUnit* unit = &device->units[n];
        unit->unitNumber = static_cast<UWORD>(n);
        // All units share one reply port; HandleOutputReplies gets back from a reply to its unit
        // by subtracting the offset of ioRequest.
        unit->ioRequest.IOSer.io_Message.mn_ReplyPort = &device->ioReplyPort;
        unit->ioRequest.IOSer.io_Message.mn_Length = sizeof(IOExtSer);
    }

    // The server waits for CTRL-F before it reads tc_UserData, so it never
    // sees a half-built device.
    device->server = server;
    server->pr_Task.tc_UserData = device;
    device->notifyPort = notifyPort;
    device->bufferSize = bufferSize;
    device->unitCount = static_cast<UWORD>(unitCount);
    IExec->Signal(&server->pr_Task, SIGBREAKF_CTRL_F);

    IExec->InitSemaphore(&device->lock);
    // Comes last because from here any task can open the device, and SpoolOpen at once takes the
    // lock and reads unitCount and the units.
    IExec->AddDevice(&device->device);
    return device;
}

void DeleteSpoolDevice(struct SpoolDevice* device) {
    // The device list is shared by all tasks, so the node is unlinked under Forbid. Afterwards
    // OpenDevice no longer finds the device by name.
    IExec->Forbid();
    IExec->Remove(&device->device.dd_Library.lib_Node);
    IExec->Permit();

    SpoolMessage* quit;
    // The server is told to end only by this message, so a lack of memory means waiting, not
    // giving up.
    while (!(quit = reinterpret_cast<SpoolMessage*>(CreateMessage(device->notifyPort, sizeof(SpoolMessage))))) {
        IDOS->Delay(RETRY_TICKS);
    }
    quit->command = SPM_QUIT;
    IExec->PutMsg(&device->controlPort, &quit->message);
    // The server works with the ports and units inside the base, so the base must outlive this
    // reply.
    WaitForReply(&quit->message);

    // The reply does not mean that the process is gone: it still runs this program's code on its
    // way out. The loop below therefore waits until no task bears its name.
    IExec->DeleteLibrary(&device->device.dd_Library);
    while (IExec->FindTask(SPOOL_DEVICE_NAME)) IDOS->Delay(RETRY_TICKS);
}
