// The interception of OpenDevice. SpoolOpenDevice runs in every task of
// the system and reads the device table, wedgeMode and ignorePattern
// without a lock: all are written before the installation.
#include "capture/interception.h"

#include <cstddef>
#include <cstring>

#include "capture/spool_device.h"
#include "core/libraries.h"
#include "core/wedge_table.h"

WORD captureDisabled = 0;

namespace {

constexpr LONG kOpenDeviceSlot = offsetof(ExecIFace, OpenDeviceMethod);
constexpr uintptr_t kSmallestName = 64;  // below: no name, or a number in place of one

BYTE SystemOpenDevice(ExecIFace* self, CONST_STRPTR name, ULONG unit, IORequest* request, ULONG flags) {
    return self->OpenDevice(name, unit, request, flags);
}

// Written under Forbid at installation, read by every opener.
OpenDeviceFunction savedOpenDevice = SystemOpenDevice;
BOOL installed = FALSE;  // the main task's own

OpenDeviceFunction Saved() {
    return __atomic_load_n(&savedOpenDevice, __ATOMIC_ACQUIRE);
}

OpenDeviceFunction SwapOpenDevice(OpenDeviceFunction replacement) {
    return reinterpret_cast<OpenDeviceFunction>(
        IExec->SetMethod(reinterpret_cast<Interface*>(IExec), kOpenDeviceSlot, reinterpret_cast<APTR>(replacement)));
}

CONST_STRPTR NameOf(const Task* task) {
    return task && task->tc_Node.ln_Name ? task->tc_Node.ln_Name : "";
}

bool OpenedForPrinterDevice(const IORequest* request) {
    const MsgPort* replyPort = request ? request->io_Message.mn_ReplyPort : nullptr;
    const auto* task = replyPort ? static_cast<const Task*>(replyPort->mp_SigTask) : nullptr;
    return task && std::strcmp(NameOf(task), "printer.device") == 0;
}

bool Ignored() {
    return ignorePattern && IDOS->MatchPatternNoCase(ignorePattern, NameOf(IExec->FindTask(nullptr)));
}

// The device table entry whose opens are redirected, or -1.
LONG MatchingEntry(CONST_STRPTR name, ULONG unit) {
    if (__atomic_load_n(&captureDisabled, __ATOMIC_RELAXED)) return -1;
    for (LONG i = 0; i < deviceCount; ++i) {
        if (static_cast<LONG>(unit) == wedgeTable[i].deviceUnit && std::strcmp(name, wedgeTable[i].deviceName) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

BYTE SavedOpenDevice(CONST_STRPTR name, ULONG unit, struct IORequest* request, ULONG flags) {
    return Saved()(IExec, name, unit, request, flags);
}

BYTE SpoolOpenDevice(struct ExecIFace* self, CONST_STRPTR name, ULONG unit, struct IORequest* request, ULONG flags) {
    LONG entry = reinterpret_cast<uintptr_t>(name) > kSmallestName ? MatchingEntry(name, unit) : -1;
    if (entry >= 0) {
        bool redirect = wedgeMode == WEDGE_PRINTER_TASK ? OpenedForPrinterDevice(request) : !Ignored();
        if (redirect) return Saved()(self, SPOOL_DEVICE_NAME, static_cast<ULONG>(entry), request, flags);
    }
    return Saved()(self, name, unit, request, flags);
}

void InstallInterception() {
    if (installed) return;
    IExec->Forbid();
    // Openers that reach SpoolOpenDevice at once must already find the
    // function it replaces.
    __atomic_store_n(&savedOpenDevice, __atomic_load_n(&IExec->OpenDeviceMethod, __ATOMIC_ACQUIRE), __ATOMIC_RELEASE);
    __atomic_store_n(&savedOpenDevice, SwapOpenDevice(SpoolOpenDevice), __ATOMIC_RELEASE);
    IExec->CacheClearU();
    IExec->Permit();
    installed = TRUE;
}

void RemoveInterception() {
    if (!installed) return;
    IExec->Forbid();
    SwapOpenDevice(Saved());
    IExec->CacheClearU();
    IExec->Permit();
    installed = FALSE;
    __atomic_store_n(&savedOpenDevice, &SystemOpenDevice, __ATOMIC_RELEASE);
}
