// workbench.library's calls for AppIcons, Tools items, AppWindows, drop
// zones and the set-up/clean-up hooks, as plain functions; the library's
// interface forwards to them.
#pragma once

#include "platform/workbench.h"

namespace wb {

AppIcon* AddAppIconA(ULONG id, uintptr_t userData, CONST_STRPTR text, MsgPort* port, BPTR lock, DiskObject* diskObject,
                     const TagItem* tags);
BOOL RemoveAppIcon(AppIcon* appIcon);
AppMenuItem* AddAppMenuItemA(ULONG id, uintptr_t userData, CONST_STRPTR text, MsgPort* port, const TagItem* tags);
BOOL RemoveAppMenuItem(AppMenuItem* appMenuItem);
AppWindow* AddAppWindowA(ULONG id, uintptr_t userData, Window* window, MsgPort* port, const TagItem* tags);
BOOL RemoveAppWindow(AppWindow* appWindow);
AppWindowDropZone* AddAppWindowDropZoneA(AppWindow* appWindow, ULONG id, uintptr_t userData, const TagItem* tags);
BOOL RemoveAppWindowDropZone(AppWindow* appWindow, AppWindowDropZone* dropZone);
BOOL WorkbenchControlA(CONST_STRPTR name, const TagItem* tags);

}  // namespace wb
