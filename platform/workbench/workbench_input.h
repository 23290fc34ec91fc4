// What the host side hands to the Workbench: files dropped from the Linux
// desktop onto the machine's window, and a new size of that window. Both
// may be called from any host thread (a backend's event thread as well as
// a task); the Workbench process does the work in its own task.
#pragma once

#include "platform/types.h"

namespace wb {

// Host files dropped at a position of the Workbench screen. They go to
// the target under the position, as icons dragged there would: a drop
// zone, an AppWindow, an AppIcon. The target gets one AppMessage for all
// of them, each file a WBArg with a lock on its drawer and its name (a
// drawer dropped itself is a lock on it with an empty name). Returns
// TRUE once the message is sent; FALSE when no Workbench runs, nothing
// that takes drops is under the position, or a file cannot be locked (no
// message then).
BOOL WorkbenchDropHostFiles(LONG screenX, LONG screenY, const char* const* hostPaths, LONG count);

// The same, aimed at a target by name: an AppIcon's label or an
// AppWindow's window title (the first that matches, AppIcons first).
BOOL WorkbenchDropHostFilesOn(const char* targetName, const char* const* hostPaths, LONG count);

// The screen's mode changed to width × height: Workbench calls its
// set-up/clean-up hooks with SCHMSTATE_TryCleanup and SCHMSTATE_Cleanup,
// closes its windows and the screen, opens the screen at the new size,
// its windows again, and calls the hooks with SCHMSTATE_Setup. Returns
// when that is done (at once when no Workbench runs).
void WorkbenchScreenModeChange(LONG width, LONG height);

}  // namespace wb
