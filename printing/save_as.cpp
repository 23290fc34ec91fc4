// Save as: the selected job's spool file copied to a file of the user's
// choice. The copy keeps the job's comment, so that printing the file
// later brings it back as the raw job it was.
#include "core/catalog.h"
#include "core/libraries.h"
#include "core/settings.h"
#include "jobs/display_name.h"
#include "jobs/selection.h"
#include "platform/asl.h"
#include "platform/icon.h"
#include "printing/copy_file.h"
#include "printing/job_operations.h"
#include "ui/main_window.h"
#include "ui/requesters.h"

namespace {

constexpr ULONG kPathSize = 256;

// A project icon for the saved file, when CREATEICONS asks for one.
void SaveIcon(CONST_STRPTR path) {
    DiskObject* icon = IIcon->GetDefDiskObject(WBPROJECT);
    if (!icon || !IIcon->PutDiskObject(path, icon)) ShowError(GetString(MSG_ICON_SAVE_ERROR));
    if (icon) IIcon->FreeDiskObject(icon);
}

}  // namespace

void SaveSelectedJobAs() {
    Job* job = selectedJob;
    if (!job || job == nextJobMarker) return;
    char name[DISPLAY_NAME_SIZE];
    FormatDisplayName(job, name);
    if (!RequestFile(GetString(MSG_ITEM_SAVE_AS) + 2, SettingText(OPT_SAVEDRAWER), name, TRUE)) return;
    char path[kPathSize] = "";
    if (!IDOS->AddPart(path, fileRequester->fr_Drawer, kPathSize) ||
        !IDOS->AddPart(path, fileRequester->fr_File, kPathSize)) {
        ShowMessage(GetString(MSG_PATH_TOO_LONG), fileRequester->fr_Drawer);
        return;
    }
    BusyOn(TRUE);
    BPTR existing = IDOS->Lock(path, SHARED_LOCK);
    bool go = true;
    if (existing) {
        IDOS->UnLock(existing);
        go = AskYesNo(MSG_FILE_EXISTS, static_cast<CONST_STRPTR>(path)) != 0;
    }
    if (go && CopyFile(job->fileName, path) != 0) {
        ShowError(GetString(MSG_CANNOT_COPY));
    } else if (go && SettingOn(OPT_CREATEICONS)) {
        SaveIcon(path);
    }
    BusyOff();
}
