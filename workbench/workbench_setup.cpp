// SetupWorkbench, RemoveWorkbench and the Workbench hook; see workbench.h.
// The AppIcon is not added here: UpdateAppIcon decides at the end of the
// start.
#include "core/libraries.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/settings.h"
#include "ui/app_presence.h"
#include "ui/main_window.h"
#include "workbench/app_icon.h"
#include "workbench/workbench.h"

struct MsgPort* appPort = nullptr;
struct DiskObject* programIcon = nullptr;
struct AppMenuItem* appMenuItem = nullptr;
ULONG appSignal = 0;
struct Hook workbenchHook = {{nullptr, nullptr}, WorkbenchHook, nullptr, nullptr};

namespace {

// The main task, which the hook signals from the Workbench's task.
struct Task* mainTask = nullptr;

// The hook's call exists from this version of workbench.library on.
bool HookSupported() {
    return IWorkbench->Data.LibBase->lib_Version > 44;
}

}  // namespace

LONG SetupWorkbench() {
    mainTask = IExec->FindTask(nullptr);
    appPort = IExec->CreateMsgPort();
    if (!appPort) return MSG_OUT_OF_MEMORY;
    programIcon = LoadProgramIcon(nullptr);
    if (!programIcon) return MSG_CANNOT_LOAD_ICON;
    programIcon->do_CurrentX = iconLeft;
    programIcon->do_CurrentY = iconTop;
    // Without the menu item the program runs on; nothing is reported.
    if (SettingOn(OPT_APPMENU)) appMenuItem = IWorkbench->AddAppMenuItem(0, 0, "Spoolsteward", appPort, TAG_DONE);
    appSignal = 1UL << appPort->mp_SigBit;
    workbenchHook.h_Data = nullptr;
    if (HookSupported()) IWorkbench->WorkbenchControl(nullptr, WBCTRLA_AddSetupCleanupHook, &workbenchHook, TAG_DONE);
    appPresence = {appPort, UpdateAppIcon, DropAppIcon};
    return 0;
}

void RemoveWorkbench() {
    ClearAppPresence();
    if (appIcon) IWorkbench->RemoveAppIcon(appIcon);
    appIcon = nullptr;
    if (programIcon) IIcon->FreeDiskObject(programIcon);
    programIcon = nullptr;
    if (appMenuItem) IWorkbench->RemoveAppMenuItem(appMenuItem);
    appMenuItem = nullptr;
    if (appPort) {
        DeletePort(appPort);
        if (HookSupported()) {
            IWorkbench->WorkbenchControl(nullptr, WBCTRLA_RemSetupCleanupHook, &workbenchHook, TAG_DONE);
        }
    }
    appPort = nullptr;
    appSignal = 0;
}

// The data word says whether the window was open as the Workbench closed
// (or it could not open on the screen before, and waits for room);
// only this hook, on Workbench's task, touches it. The hook hands the work
// to the main task by its break signals and does not wait for it: the
// Workbench waits for its screen to be free of windows before it closes
// it, so the main loop closes the window in its own time.
uintptr_t WorkbenchHook(struct Hook* hook, APTR, APTR message) {
    auto* state = static_cast<struct SetupCleanupHookMsg*>(message);
    if (state->schm_State == SCHMSTATE_TryCleanup) {
        if (MainWindowShown()) {
            IExec->Signal(mainTask, SIGBREAKF_CTRL_E);  // the main loop closes the window
            hook->h_Data = reinterpret_cast<APTR>(1);
        } else {
            hook->h_Data = nullptr;
        }
    } else if (state->schm_State == SCHMSTATE_Setup && (hook->h_Data || MainWindowAwaitsScreen())) {
        hook->h_Data = nullptr;
        IExec->Signal(mainTask, SIGBREAKF_CTRL_F);  // the main loop opens it again
    }
    return 0;
}
