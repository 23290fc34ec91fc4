// The Workbench start-up message of a start from an icon: taken at the
// start, replied at the end. Once it is replied the launcher may unload the
// program's code, so the reply comes under Forbid, as the program's last
// act; the end of the task lifts it.
#pragma once

#include "platform/exec.h"

// The start-up message waiting at the process's port, or NULL for a start
// from a shell, which gets none.
struct Message* TakeStartupMessage();

// Replies `message` (nothing for NULL); the caller ends right after.
void ReplyStartupMessage(struct Message* message);
