// Bringing the DOS layer up and down with the machine, and the shell
// process of the host entry.
#pragma once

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
// terminal as its input and output. Its finish must call
// ReleaseProcessResources.
void PrepareShellProcess(struct Process* process, CONST_STRPTR programName);
void ReleaseProcessResources(struct Process* process);

// Waits for (and ends) the commands SystemTagList started asynchronously.
void StopCommands();

}  // namespace dos
