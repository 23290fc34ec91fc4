// Start-up: the steps from the process's own record to the main loop, in
// their fixed order.
#include <csetjmp>
#include <cstring>

#include "capture/capture.h"
#include "core/arg_reader.h"
#include "core/catalog.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "core/timer_service.h"
#include "core/wedge_table.h"
#include "jobs/index_file.h"
#include "jobs/job.h"
#include "jobs/selection.h"
#include "platform/host.h"
#include "printing/config_file.h"
#include "program/command_port.h"
#include "program/menu_handlers.h"
#include "program/program.h"
#include "program/program_end.h"
#include "program/second_copy.h"
#include "program/startup_message.h"
#include "ui/main_window.h"
#include "ui/manual.h"
#include "ui/requesters.h"
#include "workbench/app_icon.h"
#include "workbench/commodity.h"
#include "workbench/workbench.h"

struct Message* startupMessage = nullptr;
BPTR spoolLock = ZERO;

namespace {

// The native platform: exec 39 or newer, whose Open vector is an emulator
// trap.
bool PlatformIsNative() {
    if (SysBase->LibNode.lib_Version <= 38) return false;
    const EmuTrap* trap = JumpVectorTarget(&SysBase->LibNode, -6);
    return trap && trap->Instruction[0] == TRAPINST_HI && trap->Instruction[1] == TRAPINST_LO;
}

void ReadSettings() {
    PresetSettings();
    argReader.argTemplate = settingsTemplate;
    argReader.options = settings;
    LONG code = ReadArguments(startupMessage, &argReader);
    argumentsRead = TRUE;
    if (code == 0) return;
    if (!startupMessage) {
        IDOS->PrintFault(code, GetString(MSG_ARGS_ERROR));
    } else {
        IDOS->SetIoErr(code);
        ShowError(GetString(MSG_ARGS_ERROR));
    }
    Terminate(0);
}

// A buffer the capture could not allocate ends the start here, saying
// which setting and its limit, before anything is set up for it.
void CheckBufferSize() {
    if (bufferSize <= MAX_BUFFER_SIZE) return;
    char text[80];
    FormatText(text, GetString(MSG_BUFFER_TOO_LARGE), LONG(MAX_BUFFER_SIZE));
    TerminateWith(text);
}

// Whether `lock` is on a drawer; if not, IoErr says why.
bool IsDrawer(BPTR lock) {
    auto* info = static_cast<FileInfoBlock*>(IDOS->AllocDosObject(DOS_FIB, nullptr));
    if (!info) {
        IDOS->SetIoErr(ERROR_NO_FREE_STORE);
        return false;
    }
    bool examined = IDOS->Examine(lock, info);
    bool drawer = examined && info->fib_DirEntryType > 0;
    // Locking a file succeeds and leaves no error behind; say why it fails.
    if (examined && !drawer) IDOS->SetIoErr(ERROR_OBJECT_WRONG_TYPE);
    IDOS->FreeDosObject(DOS_FIB, info);
    return drawer;
}

// The spool drawer, created (one level) when it does not exist, becomes
// the current directory for the whole run. A file of that name is no
// drawer for spool files and ends the start like a drawer out of reach.
void EnterSpoolDrawer() {
    CONST_STRPTR drawer = SettingText(OPT_SPOOLDRAWER);
    spoolLock = IDOS->Lock(drawer, SHARED_LOCK);
    if (!spoolLock && IDOS->IoErr() == ERROR_OBJECT_NOT_FOUND) {
        BPTR created = IDOS->CreateDir(drawer);
        if (created) {
            IDOS->UnLock(created);
            spoolLock = IDOS->Lock(drawer, SHARED_LOCK);
        }
    }
    if (spoolLock && !IsDrawer(spoolLock)) {
        IDOS->UnLock(spoolLock);
        spoolLock = ZERO;
    }
    if (!spoolLock) {
        ShowError(GetString(MSG_NO_SPOOLDRAWER));
        Terminate(0);
    }
    previousDir = IDOS->CurrentDir(spoolLock);
}

void ParseIgnorePattern() {
    CONST_STRPTR pattern = SettingText(OPT_IGNORETASK);
    if (!pattern) return;
    LONG size = static_cast<LONG>(std::strlen(pattern)) * 2 + 2;
    ignorePattern = static_cast<STRPTR>(AllocateMemory(size));
    if (!ignorePattern) Terminate(MSG_OUT_OF_MEMORY);
    if (IDOS->ParsePatternNoCase(pattern, ignorePattern, size) == -1) {
        ShowError("IGNORETASK");
        Terminate(0);
    }
}

// The queue's list with its marker, which is the first selected entry.
void CreateJobList() {
    InitJobList();
    selectedJob = CreateMarker();
    if (!selectedJob) Terminate(MSG_OUT_OF_MEMORY);
}

void BuildDeviceTable() {
    CONST_STRPTR failedOption = nullptr;
    if (BuildWedgeTable(&failedOption)) return;
    ShowError(failedOption);
    Terminate(0);
}

void CheckFastPar() {
    BPTR lock = IDOS->Lock("devs:fastpar.device", SHARED_LOCK);
    if (!lock) return;
    fastParAvailable = TRUE;
    IDOS->UnLock(lock);
}

// A second copy ends here, as a success: the running one shows its window.
void StartCommodity() {
    switch (SetupCommodity()) {
        case COMMODITY_READY:
            return;
        case COMMODITY_NO_MEMORY:
            Terminate(MSG_OUT_OF_MEMORY);
        case COMMODITY_RUNNING:
            programResult = RETURN_OK;
            Terminate(0);
        case COMMODITY_REFUSED:
            Terminate(0);
    }
}

void StartUp() {
    startupMessage = TakeStartupMessage();
    if (!PlatformIsNative()) {
        ReplyStartupMessage(startupMessage);
        LeaveProgram();
    }
    if (!OpenLibraries()) {
        ReplyStartupMessage(startupMessage);
        CloseLibraries();
        LeaveProgram();
    }
    librariesOpen = TRUE;
    if (!CreateMemoryPool()) Terminate(MSG_OUT_OF_MEMORY);
    poolCreated = TRUE;
    OpenMessages();
    ReadSettings();
    ApplyNumberSettings();
    CheckBufferSize();
    EnterSpoolDrawer();
    ParseIgnorePattern();
    ApplyPositionSettings();
    StartCommodity();
    InstallManual();                     // by the one copy that runs on
    menuHandlers = programMenuHandlers;  // before anything can open the window
    if (LONG failure = SetupWorkbench()) Terminate(failure);
    CreateJobList();
    // A configuration file that cannot be read is told, and the start goes on.
    if (CONST_STRPTR config = SettingText(OPT_CONFIGFILE)) ReadConfigFile(config);
    ReadIndex();
    BuildDeviceTable();
    if (!StartCapture()) Terminate(MSG_OUT_OF_MEMORY);
    HostProgramReady();  // prints from the host held till now are caught from here on
    if (!OpenTimer()) Terminate(MSG_OUT_OF_MEMORY);
    if (!CreateCommandPort()) Terminate(MSG_OUT_OF_MEMORY);
    UpdateAppIcon();
    if (SettingOn(OPT_CX_POPUP)) OpenMainWindow();
    CheckFastPar();
}

}  // namespace

LONG SpoolstewardMain() {
    if (!ClaimProgramData()) return RunSecondCopy();
    programResult = RETURN_FAIL;
    if (setjmp(programEnd) == 0) {
        StartUp();
        RunMainLoop();
    }
    LONG result = programResult;
    ReleaseProgramData();
    return result;
}
