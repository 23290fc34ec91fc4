// The AppIcon's rules and the Workbench's port. The window and the print
// engine reach them through ui/app_presence.h, which SetupWorkbench fills
// in.
#pragma once

#include "platform/exec.h"

// The port of every AppIcon, AppMenu, AppWindow and drop zone message; the
// window registers itself on it. NULL until the Workbench set-up.
// workbench_setup.cpp, main task only.
extern struct MsgPort* appPort;

// Adds the AppIcon when it is wanted and pops the window up.
void UpdateAppIcon();
// Removes the AppIcon when it is no longer wanted: never while the window
// is closed.
void DropAppIcon();
// After each round of the main loop: the AppIcon is there while the
// window is closed (unless APPICON is NEVER), and goes by the APPICON rule
// while it is open; with neither an AppIcon nor APPMENU the Tools item is
// there while the window is closed.
void FollowWindowWithAppIcon();
