// SaveSettings; see save_settings.h. The icon is read afresh and written
// whole under its path; its old tool type array goes back into it before
// it is freed, since the new one lives in a pool of its own.
#include "workbench/save_settings.h"

#include "core/build_tool_types.h"
#include "core/catalog.h"
#include "core/libraries.h"
#include "core/message_ids.h"
#include "core/settings.h"
#include "printing/print_engine.h"
#include "ui/main_window.h"
#include "ui/requesters.h"
#include "ui/status_gauge.h"
#include "workbench/workbench.h"

namespace {

intptr_t PositionSlot(LONG* variable) {
    return *variable == NO_ICON_POSITION ? 0 : reinterpret_cast<intptr_t>(variable);
}

}  // namespace

void SaveSettings() {
    BusyOn(TRUE);
    char path[PROGRAM_ICON_PATH_SIZE];
    struct DiskObject* icon = LoadProgramIcon(path);
    if (!icon) {
        ShowMessageId(MSG_CANNOT_LOAD_ICON);
        BusyOff();
        return;
    }
    // An AppIcon that Workbench places itself is saved without a place.
    settings[OPT_ICONX] = PositionSlot(&iconLeft);
    settings[OPT_ICONY] = PositionSlot(&iconTop);
    if (mainWindow) {
        windowLeft = mainWindow->LeftEdge;
        windowTop = mainWindow->TopEdge;
    }
    settings[OPT_WINDOWX] = reinterpret_cast<intptr_t>(&windowLeft);
    settings[OPT_WINDOWY] = reinterpret_cast<intptr_t>(&windowTop);
    settings[OPT_WINHEIGHT] = reinterpret_cast<intptr_t>(&windowHeight);
    // What is in force, not what was typed: a BUFFERSIZE below the least
    // and a SPOOLPRI outside -10..10 were raised or cut at start.
    settings[OPT_BUFFERSIZE] = reinterpret_cast<intptr_t>(&bufferSize);
    settings[OPT_SPOOLPRI] = reinterpret_cast<intptr_t>(&spoolPriority);
    APTR pool = nullptr;
    STRPTR* toolTypes = BuildToolTypes(settingsTemplate, settings, icon->do_ToolTypes, &pool);
    if (!toolTypes) {
        ShowMessageId(MSG_OUT_OF_MEMORY);
        IIcon->FreeDiskObject(icon);
        BusyOff();
        return;
    }
    STRPTR* oldToolTypes = icon->do_ToolTypes;
    icon->do_ToolTypes = toolTypes;
    if (!IIcon->PutDiskObject(path, icon)) {
        ShowMessageId(MSG_PREFS_WRITE_ERROR);
    } else if (mainWindow) {
        // The sign that it is done, in the gauge until the printer's state changes.
        SetStatusGauge(statusLevel, statusMaximum, GetString(MSG_SETTINGS_SAVED));
    }
    icon->do_ToolTypes = oldToolTypes;
    IExec->DeletePool(pool);
    IIcon->FreeDiskObject(icon);
    BusyOff();
}
