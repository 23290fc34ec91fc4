// Devices and I/O requests.
//
// A device's Open, Close, BeginIO and AbortIO run in the caller's task,
// through the device's "__device" interface. IOF_QUICK asks the device to
// complete a request at once without a reply; a device that cannot clears
// the flag and replies the request later to its reply port.
//
// Note: the platform runs a device's Open under Forbid. Here OpenDevice
// finds the device under the kernel lock and calls Open without it, because
// a host device may block in its Open (a file or a network printer).
#include <cstring>

#include "exec/exec_calls.h"
#include "exec/kernel.h"

namespace exec {

namespace {

DeviceManagerInterface* Manager(Device* device) {
    auto* iface = GetInterface(&device->dd_Library, "__device", 1, nullptr);
    if (iface) DropInterface(iface);  // the device holds its own interface for its lifetime
    return reinterpret_cast<DeviceManagerInterface*>(iface);
}

Device* FindOrLoadDevice(CONST_STRPTR name) {
    kernel::KernelLock lock;
    auto* device = reinterpret_cast<Device*>(FindName(&SysBase->DeviceList, name));
    if (device) return device;
    for (const kernel::BuiltinDevice* entry = kernel::builtinDevices; entry->name; ++entry) {
        if (std::strcmp(entry->name, name) == 0) {
            device = entry->create();
            if (device) AddDevice(device);
            return device;
        }
    }
    return nullptr;
}

bool Valid(IORequest* request) {
    return request && request->io_Device && request->io_Device != reinterpret_cast<Device*>(-1);
}

}  // namespace

void AddDevice(Device* device) {
    kernel::KernelLock lock;
    device->dd_Library.lib_Node.ln_Type = NT_DEVICE;
    AddTail(&SysBase->DeviceList, &device->dd_Library.lib_Node);
}

LONG RemDevice(Device* device) {
    kernel::KernelLock lock;
    Remove(&device->dd_Library.lib_Node);
    return 0;
}

BYTE OpenDevice(CONST_STRPTR devName, ULONG unitNumber, IORequest* ioRequest, ULONG flags) {
    if (!ioRequest) return IOERR_OPENFAIL;
    Device* device = devName ? FindOrLoadDevice(devName) : nullptr;
    DeviceManagerInterface* manager = device ? Manager(device) : nullptr;
    if (!manager || !manager->OpenMethod) {
        ioRequest->io_Device = nullptr;
        ioRequest->io_Error = IOERR_OPENFAIL;
        return IOERR_OPENFAIL;
    }
    ioRequest->io_Device = device;
    ioRequest->io_Error = 0;
    LONG result = manager->Open(ioRequest, unitNumber, flags);
    if (result != 0 && ioRequest->io_Error == 0) ioRequest->io_Error = IOERR_OPENFAIL;
    return ioRequest->io_Error;
}

APTR CloseDevice(IORequest* ioRequest) {
    if (!Valid(ioRequest)) return nullptr;
    return Manager(ioRequest->io_Device)->Close(ioRequest);
}

void BeginIO(IORequest* ioRequest) {
    if (!Valid(ioRequest)) return;
    Manager(ioRequest->io_Device)->BeginIO(ioRequest);
}

BYTE DoIO(IORequest* ioRequest) {
    ioRequest->io_Flags = IOF_QUICK;
    BeginIO(ioRequest);
    if (!(ioRequest->io_Flags & IOF_QUICK)) WaitIO(ioRequest);
    return ioRequest->io_Error;
}

void SendIO(IORequest* ioRequest) {
    ioRequest->io_Flags = 0;
    BeginIO(ioRequest);
}

IORequest* CheckIO(IORequest* ioRequest) {
    kernel::KernelLock lock;
    if (ioRequest->io_Flags & IOF_QUICK) return ioRequest;
    return ioRequest->io_Message.mn_Node.ln_Type == NT_MESSAGE ? nullptr : ioRequest;
}

// Takes the reply off the reply port, if it still stands there (a handler
// may have taken it with GetMsg already). If other messages wait there too,
// their signal is set again, since waiting for this one consumed it.
BYTE WaitIO(IORequest* ioRequest) {
    if (ioRequest->io_Flags & IOF_QUICK) return ioRequest->io_Error;
    MsgPort* port = ioRequest->io_Message.mn_ReplyPort;
    kernel::KernelLock lock;
    while (ioRequest->io_Message.mn_Node.ln_Type == NT_MESSAGE) {
        kernel::WaitLocked(lock, 1UL << port->mp_SigBit);
    }
    for (Node* node = port->mp_MsgList.lh_Head; node->ln_Succ; node = node->ln_Succ) {
        if (node == &ioRequest->io_Message.mn_Node) {
            Remove(node);
            break;
        }
    }
    if (!IsListEmpty(&port->mp_MsgList) && port->mp_SigTask) {
        kernel::SignalLocked(static_cast<Task*>(port->mp_SigTask), 1UL << port->mp_SigBit);
    }
    return ioRequest->io_Error;
}

LONG AbortIO(IORequest* ioRequest) {
    if (!Valid(ioRequest)) return 0;
    Manager(ioRequest->io_Device)->AbortIO(ioRequest);
    return 0;
}

IORequest* CreateIORequest(MsgPort* ioReplyPort, ULONG size) {
    if (!ioReplyPort || size < sizeof(IORequest) || size > 0xFFFF) return nullptr;
    auto* request = static_cast<IORequest*>(AllocMem(size, MEMF_PUBLIC | MEMF_CLEAR));
    if (!request) return nullptr;
    request->io_Message.mn_Node.ln_Type = NT_REPLYMSG;  // nothing in flight yet
    request->io_Message.mn_ReplyPort = ioReplyPort;
    request->io_Message.mn_Length = static_cast<UWORD>(size);
    return request;
}

void DeleteIORequest(IORequest* ioRequest) {
    if (ioRequest) FreeMem(ioRequest, ioRequest->io_Message.mn_Length);
}

}  // namespace exec
