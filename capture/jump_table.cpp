// The 68k jump table's traps. Each finds "__device" from the base in A6;
// Open takes the request from A1, the unit from D0 and the flags from D1,
// Close, BeginIO and AbortIO the request from A1.
#include "capture/jump_table.h"

namespace {

// GetInterface takes a reference on the interface, so each trap that gets a manager must hand it
// to Drop before returning. On null there is nothing to drop.
DeviceManagerInterface* Manager(uintptr_t* regs) {
    auto* base = reinterpret_cast<Library*>(regs[REG68K_A6]);
    return reinterpret_cast<DeviceManagerInterface*>(IExec->GetInterface(base, "__device", 1, nullptr));
}

IORequest* RequestIn(uintptr_t* regs) {
    return reinterpret_cast<IORequest*>(regs[REG68K_A1]);
}

void Drop(DeviceManagerInterface* manager) {
    IExec->DropInterface(reinterpret_cast<Interface*>(manager));
}

uintptr_t TrapOpen(uintptr_t* regs) {
    DeviceManagerInterface* manager = Manager(regs);
    // Widening through intptr_t keeps the sign: IOERR_OPENFAIL, -1, reaches the 68k caller as all
    // ones, not as a positive number.
    if (!manager) return static_cast<uintptr_t>(static_cast<intptr_t>(IOERR_OPENFAIL));
    LONG result =
        manager->Open(RequestIn(regs), static_cast<ULONG>(regs[REG68K_D0]), static_cast<ULONG>(regs[REG68K_D1]));
    Drop(manager);
    return static_cast<uintptr_t>(static_cast<intptr_t>(result));
}

uintptr_t TrapClose(uintptr_t* regs) {
    DeviceManagerInterface* manager = Manager(regs);
    if (!manager) return 0;
    APTR result = manager->Close(RequestIn(regs));
    Drop(manager);
    return reinterpret_cast<uintptr_t>(result);
}

uintptr_t TrapBeginIO(uintptr_t* regs) {
    DeviceManagerInterface* manager = Manager(regs);
    if (!manager) return 0;
    // After this call a queued write belongs to the server and may already be replied, so the trap
    // must not touch the request again.
    manager->BeginIO(RequestIn(regs));
    Drop(manager);
    return 0;
}

uintptr_t TrapAbortIO(uintptr_t* regs) {
    DeviceManagerInterface* manager = Manager(regs);
    if (!manager) return 0;
    manager->AbortIO(RequestIn(regs));
    Drop(manager);
    return 0;
}

// Fills both Expunge and Reserved; for Expunge, 0 means that there is no segment list to unload.
uintptr_t TrapZero(uintptr_t*) {
    return 0;
}

const EmuTrap openTrap = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPE, TrapOpen};
const EmuTrap closeTrap = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPE, TrapClose};
const EmuTrap zeroTrap = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPE, TrapZero};
// The NR type returns no result, so D0 stays as the caller had it and the function's 0 is dropped.
const EmuTrap beginIOTrap = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPENR, TrapBeginIO};
const EmuTrap abortIOTrap = {{TRAPINST_HI, TRAPINST_LO}, TRAPTYPENR, TrapAbortIO};

}  // namespace

// Position decides the 68k offset, six bytes per entry: Open at -6, BeginIO, the fifth, at -30.
const struct EmuTrap* const spoolJumpTable[] = {
    &openTrap, &closeTrap, &zeroTrap, &zeroTrap, &beginIOTrap, &abortIOTrap, reinterpret_cast<const EmuTrap*>(-1)};
