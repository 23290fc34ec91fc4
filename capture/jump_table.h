// spool.device's 68k jump table, for callers that run 68k code: Open,
// Close, Expunge, Reserved, BeginIO, AbortIO, each an emulator trap that
// forwards to the device's "__device" interface.
#pragma once

#include "platform/exec.h"

// Six traps, ended by (const EmuTrap*)-1, as CLT_Vector68K takes them.
extern const struct EmuTrap* const spoolJumpTable[];
