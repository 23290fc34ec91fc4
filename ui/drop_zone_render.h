// The job list's drop zone feedback: a dotted frame while an icon is
// dragged over the list, its bevel box again when the icon leaves.
#pragma once

#include "platform/hooks.h"

// The zone's render hook; called in the Workbench's task with an
// AppWindowDropZoneMsg. Returns 0.
uintptr_t DropZoneRender(struct Hook* hook, APTR object, APTR message);
