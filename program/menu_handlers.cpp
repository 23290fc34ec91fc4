// The actions of the window's regular menu items, in item order; the
// settings' flips take effect at the options' next use.
#include "program/menu_handlers.h"

#include "core/settings.h"
#include "printing/job_actions.h"
#include "printing/job_files.h"
#include "printing/program_actions.h"
#include "printing/scheduler.h"
#include "program/program.h"
#include "ui/main_window.h"
#include "workbench/save_settings.h"

const MenuAction programMenuHandlers[MENU_HANDLER_COUNT] = {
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
