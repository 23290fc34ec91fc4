// Bringing the DOS layer up and down with the machine, and the shell
// process of the host entry.
#pragma once

#include <functional>

#include "platform/dos.h"
#include "platform/host.h"

namespace dos {

// Prepares the root, reads host.conf and fills the assign table. Called by
// BootPlatform after exec is up.
bool BootDos(const PlatformConfig& config);
// Ends the file system handlers and the commands still running, and frees
// what the calling process still holds of DOS. Called by ShutdownPlatform
// while the calling thread is still a task.
void ShutdownDos();

// Makes a process started from the host's shell look like one started from
// a shell of the platform: a CLI with the program's name, and the host
// terminal as its input and output, or the host descriptor `terminal`
// (which the console then owns) for a start of another host program.
// Its finish must call ReleaseProcessResources.
void PrepareShellProcess(struct Process* process, CONST_STRPTR programName, int terminal = -1);
void ReleaseProcessResources(struct Process* process);
// Makes a process started from the host look like one Workbench started:
// no CLI, NIL: as its input and output, and `drawer` (which it then owns)
// as its current directory. Its finish must call ReleaseProcessResources.
void PrepareWorkbenchProcess(struct Process* process, BPTR drawer);
// CreateNewProc for the machine's own starts. `started` (may be empty) runs
// in the caller's thread with the new process's record before the process
// runs; `ended` (may be empty) runs on the process's thread once it has
// released what it owned, with its result.
struct Process* CreateProcess(const struct TagItem* tags, std::function<void(struct Process*)> started,
                              std::function<void(LONG)> ended);

// Waits for (and ends) the commands SystemTagList started asynchronously.
void StopCommands();

}  // namespace dos
