// RequestFile: the window's file requester, which keeps its drawer, size
// and place between uses while the window is open.
#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/start_dir.h"
#include "platform/asl.h"
#include "ui/main_window.h"
#include "ui/requesters.h"

BOOL firstFileRequest = FALSE;

namespace {

constexpr LONG kDrawerNameSize = 300;

char startDrawer[kDrawerNameSize];

// A requester without a drawer opens where the user left off, and the
// first one in the drawer the program was started from. A start without a
// current directory stood in the system drawer; that drawer is named by a
// lock of its own, since a zero lock names the caller's current directory,
// the spool drawer by now.
CONST_STRPTR DefaultDrawer() {
    if (firstFileRequest) return fileRequester->fr_Drawer;
    firstFileRequest = TRUE;
    startDrawer[0] = '\0';
    if (previousDir == -1) return startDrawer;
    BPTR systemDrawer = previousDir == ZERO ? IDOS->Lock("SYS:", SHARED_LOCK) : ZERO;
    BPTR start = previousDir == ZERO ? systemDrawer : previousDir;
    if (!start || !IDOS->NameFromLock(start, startDrawer, kDrawerNameSize)) startDrawer[0] = '\0';
    if (systemDrawer) IDOS->UnLock(systemDrawer);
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
