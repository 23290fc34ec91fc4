// RequestFile: the window's file requester, which keeps its drawer, size
// and place between uses while the window is open.
#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "platform/asl.h"
#include "ui/main_window.h"
#include "ui/requesters.h"

// The directory that was current when the program started, which the
// spool drawer replaced; start-up sets it.
extern BPTR previousDir;

BOOL firstFileRequest = FALSE;

namespace {

constexpr LONG kDrawerNameSize = 300;

char startDrawer[kDrawerNameSize];

// A requester without a drawer opens where the user left off, and the
// first one in the drawer the program was started from.
CONST_STRPTR DefaultDrawer() {
    if (firstFileRequest) return fileRequester->fr_Drawer;
    firstFileRequest = TRUE;
    startDrawer[0] = '\0';
    if (previousDir != -1 && !IDOS->NameFromLock(previousDir, startDrawer, kDrawerNameSize)) startDrawer[0] = '\0';
    return startDrawer;
}

}  // namespace

LONG RequestFile(CONST_STRPTR title, CONST_STRPTR drawer, CONST_STRPTR file, BOOL saveMode) {
    if (!fileRequester) return 0;
    if (!drawer) drawer = DefaultDrawer();
    // Only a given file is proposed; the requester keeps its last one otherwise.
    BOOL chosen =
        IAsl->AslRequestTags(fileRequester, ASLFR_TitleText, title, ASLFR_Window, mainWindow, ASLFR_SleepWindow, TRUE,
                             ASLFR_DoSaveMode, saveMode, ASLFR_DoMultiSelect, !saveMode, ASLFR_InitialDrawer, drawer,
                             file ? ASLFR_InitialFile : TAG_IGNORE, file, ASLFR_RejectIcons, TRUE, TAG_DONE);
    if (chosen) return 1;
    LONG code = IDOS->IoErr();
    if (code == 0 || code == ERROR_NO_MORE_ENTRIES) return 0;  // cancelled
    IDOS->SetIoErr(code);
    ShowError(GetString(MSG_NO_FILE_REQUESTER));
    return 0;
}
