// The 68k side of libraries: the arena of emulator traps below 4 GiB and
// the writing of jump table entries.
#pragma once

#include "platform/exec.h"

namespace kernel {

bool BootTrapArena();
void ShutdownTrapArena();
EmuTrap* AllocTrap(const EmuTrap& trap);  // a copy in the arena, NULL when full
void FreeTrap(const EmuTrap* trap);
void WriteJumpEntry(Library* base, LONG lvo, const EmuTrap* trap);

}  // namespace kernel
