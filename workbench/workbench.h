// The program's presence on the Workbench: the AppIcon, the Tools menu
// item, the drop zone over the job list and the hook that hears the
// Workbench close and open its screen. All their messages come to one
// port, appPort, served by HandleAppMessages in the main task.
//
// Design notes. The AppIcon is absent or shown: UpdateAppIcon shows it
// when it is wanted (the window iconified, APPICON ALWAYS, or ACTIVE with
// a job in the queue, or the window closed and APPICON not NEVER),
// DropAppIcon takes it away only under ACTIVE with an empty queue and the
// window open, so an icon shown for an iconified window stays. The menu
// item lives for the whole run when APPMENU is on, and otherwise while the
// window is closed and no AppIcon shows; the drop zone while the
// window is open. WorkbenchHook runs in the Workbench's task and reaches
// the main task only by CTRL-E and CTRL-F.
#pragma once

#include "platform/hooks.h"
#include "platform/icon.h"
#include "platform/workbench.h"

// Made by SetupWorkbench and taken down by RemoveWorkbench
// (workbench_setup.cpp), appIcon by app_icon.cpp, which also adds and
// removes appMenuItem without APPMENU, the icon's position by a snapshot
// (app_messages.cpp); main task only. The hook's h_Data is the
// hook's own, written and read in the Workbench's task alone.
extern struct DiskObject* programIcon;  // the AppIcon's image, positioned at ICONX/ICONY
extern struct AppIcon* appIcon;
extern struct AppMenuItem* appMenuItem;
extern ULONG appSignal;  // appPort's signal; 0 without it
extern struct Hook workbenchHook;

// The size LoadProgramIcon's path buffer has at least.
#define PROGRAM_ICON_PATH_SIZE 256

// The program's own icon, "PROGDIR:" and the program's name, or the
// default tool icon when it has none; NULL when it cannot be read. The
// path goes into `path` when given.
struct DiskObject* LoadProgramIcon(STRPTR path);

// The port, the program's icon, the menu item and the hook: 0, or the
// catalog message with which the start must end.
LONG SetupWorkbench();
// Every AppMessage waiting at appPort, each replied after its action.
void HandleAppMessages();
// Takes down whatever SetupWorkbench and UpdateAppIcon set up.
void RemoveWorkbench();

// The hook's entry, called in the Workbench's task.
uintptr_t WorkbenchHook(struct Hook* hook, APTR object, APTR message);
