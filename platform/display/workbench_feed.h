// What the display's host side hands to the Workbench: the files of one
// drop from the Linux desktop onto a screen's host window, and a new size
// of the Workbench screen (its host window resized, or the bridge's
// "screen size"). They go to workbench_input.h's calls; tests may catch
// them on the way instead.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace host {

struct WorkbenchFeed {
    BOOL (*dropHostFiles)(LONG screenX, LONG screenY, const char* const* hostPaths, LONG count);
    void (*screenModeChange)(LONG width, LONG height);
};

// Where the calls go from now on; NULL: the Workbench's own again.
void SetWorkbenchFeed(const WorkbenchFeed* feed);
// The Workbench's own calls, which boot hands over (the display lies below
// the Workbench).
void SetWorkbenchOwnFeed(const WorkbenchFeed& feed);

// All files of one drop at the pointer's position on the Workbench screen,
// in one call; FALSE when nothing took them.
BOOL FeedHostDrop(LONG screenX, LONG screenY, const std::vector<std::string>& hostPaths);
// The Workbench screen is to be width × height; returns when the
// Workbench has reopened it.
void FeedScreenSize(LONG width, LONG height);

}  // namespace host
