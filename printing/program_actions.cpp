// Load config: a configuration file of the user's choice replaces the
// printer commands, and the menus are built anew with them.
#include "core/catalog.h"
#include "core/libraries.h"
#include "core/settings.h"
#include "platform/asl.h"
#include "platform/gadtools.h"
#include "platform/intuition.h"
#include "printing/config_file.h"
#include "printing/job_actions.h"
#include "ui/job_list.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/requesters.h"

namespace {

constexpr ULONG kPathSize = 256;

// The window's menus built anew from commandList; the old strip stays
// when that fails.
void RebuildMenus() {
    if (!mainWindow) return;
    Menu* old = menuStrip;
    IIntuition->ClearMenuStrip(mainWindow);
    if (BuildMenus()) {
        IGadTools->FreeMenus(old);
    } else {
        ShowMessageId(MSG_NO_MENUS);
    }
    IIntuition->SetMenuStrip(mainWindow, menuStrip);
    RefreshJobList(FALSE);
}

}  // namespace

void LoadConfiguration() {
    char drawer[kPathSize] = "";
    CONST_STRPTR file = nullptr;
    if (CONST_STRPTR config = SettingText(OPT_CONFIGFILE)) {
        ULONG length = static_cast<ULONG>(IDOS->PathPart(config) - config);
        if (length >= kPathSize) length = kPathSize - 1;
        for (ULONG n = 0; n < length; ++n) drawer[n] = config[n];
        drawer[length] = '\0';
        file = IDOS->FilePart(config);
    }
    if (!RequestFile(GetString(MSG_ITEM_LOAD_CONFIG) + 2, drawer[0] ? drawer : nullptr, file, FALSE)) return;
    BPTR lock = IDOS->Lock(fileRequester->fr_Drawer, SHARED_LOCK);
    if (!lock) {
        ShowError(GetString(MSG_CONFIG_ERROR));
        return;
    }
    BPTR previous = IDOS->CurrentDir(lock);
    ReadConfigFile(fileRequester->fr_File);
    // Note: also after a failed reading: one that ran out of memory has
    // replaced the list the old menu items point at.
    RebuildMenus();
    IDOS->CurrentDir(previous);
    IDOS->UnLock(lock);
}
