// The inside of the machine programs, for the platform's own callers:
// installing their files at boot, the shell start that SystemTagList hands
// over, the Workbench start-up messages (also the host entry's) and the
// end of the programs still running at shutdown.
#pragma once

#include "programs/machine_programs.h"

namespace programs {

// Makes each machine program's file at its DOS path when it is missing,
// and has SystemTagList start the programs.
void InstallMachinePrograms();

// The machine program a bare command word (no ':' or '/') names through
// the command path: the drawers of the machine's programs.
const MachineProgram* FindOnCommandPath(CONST_STRPTR word);

// SystemTagList's part. When the first word of `command` names a machine
// program (a DOS path, absolute or relative to the current directory, or a
// name on the command path), starts it with a shell start: the rest of the
// line is its argument line, `input` and `output` its handles (an
// asynchronous start gives them to the program, which closes them at its
// end). A first word that is a DOS path with a device or assign but names
// no machine program fails the platform's way (dos::CommandNotFound; an asynchronous
// start closes the handles it was given). Returns FALSE
// when the command is not the machine's, for /bin/sh; else TRUE with the
// program's result (0 at once for an asynchronous start, -1 when it could
// not be started) in `result`.
bool RunMachineCommand(CONST_STRPTR command, BPTR input, BPTR output, bool asynch, ULONG stackSize, LONG* result);

// A Workbench start-up message: sm_ArgList holds `drawer` (taken over; it
// is unlocked with the message) with `name`, then copies of `extraArgs`.
// Its reply port takes the reply without signalling anybody: the starter
// frees the message once the process has ended. NULL when out of memory
// (`drawer` is unlocked then too).
struct WBStartup* NewWorkbenchStartup(BPTR drawer, CONST_STRPTR name, const struct WBArg* extraArgs, LONG extraCount);
void FreeWorkbenchStartup(struct WBStartup* startup);

// Gives the program `name` (a DOS path) an icon when it has none: the icon
// file `iconText` when that is one of a tool, else a copy of the default
// tool icon. TRUE when it has one now.
bool ProvideToolIcon(CONST_STRPTR name, CONST_STRPTR iconText = nullptr);

// Sends CTRL-C to the machine programs still running and waits for their
// end; FALSE when some did not end in time. Called at shutdown before the
// display goes down.
bool StopMachinePrograms();

}  // namespace programs
