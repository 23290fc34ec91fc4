// The Workbench process: started with the display, it owns the Workbench
// screen's backdrop and drawer windows and sends every AppMessage. Other
// tasks and host threads reach it only through these calls, which queue
// work for its loop.
#pragma once

#include <functional>

#include "platform/exec.h"

namespace wb {

// Boot starts it once the display is up and stops it before the display
// goes down. StartWorkbench returns once its windows are open.
bool StartWorkbench();
void StopWorkbench();

// The process's task, or NULL when no Workbench runs.
Task* WorkbenchTask();

// Runs `work` in the Workbench's task and returns once it ran (at once
// when called from that task); FALSE, without running it, when no
// Workbench runs. Any task or host thread may call it, but not with the
// objects' mutex held.
bool RunInWorkbench(const std::function<void()>& work);

// The table of AppIcons and Tools items changed: the Workbench shows it
// again soon. Any task; does not wait.
void ObjectsChanged();

// Returns once the Workbench has served everything queued so far, and the
// messages its windows had then.
void WaitWorkbenchIdle();

}  // namespace wb
