// The DOS layer's calls for the platform's own libraries (the machine's
// programs, the preferences, the sinks): IoErr, error mapping, the
// allocation hook, the host path of a DOS name, the
// current process and fault texts. Program code never
// sees it.
#pragma once

#include <string>

#include "platform/dos.h"

namespace dos {

// The calling process's secondary result (a thread of its own for callers
// that are no process).
LONG GetIoErr();
void SetIoErrCode(LONG code);
// A host errno as a DOS error code.
LONG ErrnoToDos(int error);

// Allocations of the DOS layer go through the kernel's fault hook, so that
// tests can make them fail like exec memory.
bool AllocationAllowed();

// A DOS name turned into a host path, with the case of existing components
// taken from the disk. `exists` tells whether the whole path was found;
// when only the last component is missing, `parentExists` is set and the
// path ends in the name as given. Fails (FALSE, IoErr set) for an unknown
// assign or a missing drawer on the way.
struct HostPath {
    std::string path;
    bool exists = false;
    bool parentExists = false;
};
bool ResolvePath(CONST_STRPTR name, HostPath& out);

// The name the host gave the object `name`, kept with it when the machine
// named it otherwise (host_names.cpp), until a rename; "" for none. Kept
// names are UTF-8, for the host alone.
void KeepHostName(CONST_STRPTR name, const std::string& hostName);
std::string KeptHostName(CONST_STRPTR name);
// The host user who made the object `name`, kept with it through renames
// and links; "" for none. Kept as given: the reader checks it.
void KeepOwner(CONST_STRPTR name, const std::string& owner);
std::string KeptOwner(CONST_STRPTR name);

// The calling task's process, or NULL when it is no process.
struct Process* CurrentProcess();
// Fault's text: "header: text".
LONG FormatFault(LONG code, CONST_STRPTR header, STRPTR buffer, LONG length);

// SystemTagList asks the machine's own programs first: the runner returns
// FALSE when the command is not the machine's, else TRUE with its result.
// programs/ sets it when it installs the programs (it lies above DOS);
// NULL: every command goes to /bin/sh.
using MachineCommandRunner = bool (*)(CONST_STRPTR command, BPTR input, BPTR output, bool asynch, ULONG stackSize,
                                      LONG* result);
void SetMachineCommandRunner(MachineCommandRunner runner);
// A command that names nothing: IoErr ERROR_OBJECT_NOT_FOUND, "WORD: object
// not found" on `output` (when there is one) and RETURN_FAIL.
LONG CommandNotFound(CONST_STRPTR word, BPTR output);

}  // namespace dos
