// The program's Workbench presence as the window and the print engine
// reach it, the one header of workbench/ they may include.
#pragma once

#include "platform/exec.h"

// The port of every AppIcon, AppMenu, AppWindow and drop zone message; the
// window registers itself on it. NULL until the Workbench set-up.
extern struct MsgPort* appPort;

// Adds the AppIcon when it is wanted and pops the window up.
void UpdateAppIcon();
// Removes the AppIcon when it is no longer wanted: never while the window
// is closed.
void DropAppIcon();
// After each round of the main loop: the AppIcon is there while the
// window is closed (unless APPICON is NEVER), and goes by the APPICON rule
// while it is open.
void FollowWindowWithAppIcon();

// The drop zone over the job list without its scroller, for the open
// window registered as an AppWindow; removed around a size change and
// before the window closes.
void AddListDropZone();
void RemoveListDropZone();
