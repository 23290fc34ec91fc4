// The actions of the window's regular menu items, in item order. The
// table lives here because Quit is the program core's, which the window
// cannot name; the settings' flips take effect at the options' next use.
#include "core/settings.h"
#include "printing/job_actions.h"
#include "printing/job_files.h"
#include "printing/program_actions.h"
#include "printing/scheduler.h"
#include "program/program.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "workbench/save_settings.h"

const MenuAction menuHandlers[MENU_HANDLER_COUNT] = {
    ShowAbout,
    ScheduleRequest,
    CloseMainWindow,
    RequestQuit,
    PrintFiles,
    ChangePrintCount,
    RenameSelectedJob,
    SaveSelectedJobAs,
    DuplicateSelectedJob,
    ToggleSelectedJobLocked,
    RemoveAllJobs,
    [] { ToggleSetting(OPT_CREATEICONS); },
    [] { ToggleSetting(OPT_AUTOFF); },
    [] { ToggleSetting(OPT_FASTPAR); },
    [] { ToggleSetting(OPT_CHKSTATE); },
    [] { ToggleSetting(OPT_SAFEREMOVE); },
    StartPrinterPrefs,
    SaveSettings,
    LoadConfiguration,
};
