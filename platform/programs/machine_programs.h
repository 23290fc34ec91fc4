// The machine's own programs: entry points inside the platform that have
// DOS paths (SYS:Prefs/Printer, ...) and run as processes of the machine,
// with a shell start (an argument line; SystemTagList) or a Workbench
// start (a WBStartup whose sm_ArgList names the program's own icon first;
// a double-click, OpenWorkbenchObjectA). Every other command goes to the
// host's /bin/sh.
#pragma once

#include "platform/dos.h"
#include "platform/wbstartup.h"

namespace programs {

struct MachineProgram {
    CONST_STRPTR path;  // its DOS path, as "SYS:Prefs/Printer"
    LONG (*entry)();    // the process's entry; its result is the program's
};

// The machine program that `name` in the drawer `drawerLock` is (ZERO: the
// calling process's current directory; `name` may be a whole DOS path,
// absolute or relative), compared as the file system compares names;
// nullptr when it is none.
const MachineProgram* FindMachineProgram(BPTR drawerLock, CONST_STRPTR name);

}  // namespace programs

// Starts the machine program `name` in the drawer `drawerLock` (ZERO: the
// current directory) as from its icon: its process gets a WBStartup whose
// sm_ArgList is the program's drawer and name, followed by the `extraCount`
// `extraArgs` (icons started with it; their locks are duplicated, the
// caller keeps its own). The message comes back when the program ends and
// is freed then, with its locks. DOSTRUE once the program runs; DOSFALSE
// with IoErr ERROR_OBJECT_NOT_FOUND when `name` is no machine program, or
// ERROR_NO_FREE_STORE.
LONG StartWorkbenchProgram(BPTR drawerLock, CONST_STRPTR name, const struct WBArg* extraArgs, LONG extraCount);
