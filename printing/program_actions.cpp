// The program's actions of the Project and Settings menus that concern no
// job: About, PrinterPrefs and Load config (see program_actions.h).
//
// Load config: a configuration file of the user's choice replaces the
// printer commands, and the menus are built anew with them.
#include "printing/program_actions.h"

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/asl.h"
#include "platform/dos.h"
#include "platform/gadtools.h"
#include "platform/intuition.h"
#include "platform/workbench.h"
#include "printing/config_file.h"
#include "ui/job_list.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/requesters.h"

namespace {

constexpr ULONG kPathSize = 256;
constexpr int kVersionOffset = 6;  // past "$VER: "
constexpr UWORD kFirstOpeningWorkbench = 45;
constexpr LONG kStackSize = 8192;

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

// About: the program's name and version, from the version string.
void ShowAbout() {
    ShowMessage("%s\n%s", versionString + kVersionOffset, GetString(MSG_DESCRIPTION));
}

// PrinterPrefs: the program named by PP (PRINTERPREFS) started for the
// user. A Workbench that can open objects starts it as from its icon;
// an older one gets it started by the shell, asynchronously, with "NIL:"
// as its input, which the started program owns from then on.
void StartPrinterPrefs() {
    CONST_STRPTR program = SettingText(OPT_PRINTERPREFS);
    if (!program || !program[0]) return;
    if (IWorkbench->Data.LibBase->lib_Version >= kFirstOpeningWorkbench) {
        IWorkbench->OpenWorkbenchObjectA(program, nullptr);
        return;
    }
    BPTR input = IDOS->Open("NIL:", MODE_NEWFILE);
    if (!input) return;
    TagItem tags[] = {{SYS_Input, static_cast<uintptr_t>(input)},
                      {SYS_Output, 0},
                      {SYS_Asynch, TRUE},
                      {NP_StackSize, kStackSize},
                      {TAG_DONE, 0}};
    if (IDOS->SystemTagList(program, tags) == -1) IDOS->Close(input);
}
