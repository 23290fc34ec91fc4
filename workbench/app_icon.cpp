// UpdateAppIcon and DropAppIcon: the AppIcon's show and removal rules and
// the window's pop-up (see workbench.h). APPICON and POPWINDOW are
// compared ignoring case.
//
// Beyond the APPICON rule, the AppIcon is also there whenever the window
// is closed (hidden, or it could not open), unless APPICON is NEVER: the
// user always has a way back to the window, also with an empty queue.
// Where APPICON NEVER allows no icon and APPMENU asks for no Tools item,
// the Tools item "Spoolsteward" is that way back while the window is
// closed, and goes when it opens.
#include "workbench/app_icon.h"

#include "core/libraries.h"
#include "core/settings.h"
#include "jobs/job.h"
#include "platform/utility.h"
#include "ui/main_window.h"
#include "workbench/workbench.h"

struct AppIcon* appIcon = nullptr;

namespace {

bool SettingIs(LONG slot, CONST_STRPTR word) {
    CONST_STRPTR text = SettingText(slot);
    return text && IUtility->Stricmp(text, word) == 0;
}

// The queue holds something besides the next-job marker.
bool QueueHoldsJobs() {
    return JobList.lh_Head != JobList.lh_TailPred;
}

// `hiddenWindowCounts`: the closed window wants the icon too. Only after
// a round of the main loop, so that a window about to open at start-up
// shows no icon for a moment.
bool IconWanted(bool hiddenWindowCounts) {
    return windowIconified || SettingIs(OPT_APPICON, "ALWAYS") ||
           (SettingIs(OPT_APPICON, "ACTIVE") && QueueHoldsJobs()) ||
           (hiddenWindowCounts && !mainWindow && !SettingIs(OPT_APPICON, "NEVER"));
}

void AddAppIconIfWanted(bool hiddenWindowCounts) {
    if (appIcon || !appPort || !IconWanted(hiddenWindowCounts)) return;
    CONST_STRPTR label = SettingText(OPT_APPICONNAME);
    // A failure leaves no icon; the next call tries again.
    appIcon = IWorkbench->AddAppIcon(0, 0, label ? label : "Spoolsteward", appPort, ZERO, programIcon,
                                     WBAPPICONA_SupportsSnapshot, TRUE, WBAPPICONA_PropagatePosition, TRUE, TAG_DONE);
}

}  // namespace

void UpdateAppIcon() {
    AddAppIconIfWanted(false);
    if (SettingIs(OPT_POPWINDOW, "ALWAYS")) {
        OpenMainWindow();
    } else if (SettingIs(OPT_POPWINDOW, "ACTIVE") && reinterpret_cast<Job*>(JobList.lh_Head) != nextJobMarker) {
        OpenMainWindow();  // a job waits above the marker
    }
}

void DropAppIcon() {
    if (!appIcon || !mainWindow || !SettingIs(OPT_APPICON, "ACTIVE") || QueueHoldsJobs()) return;
    IWorkbench->RemoveAppIcon(appIcon);
    appIcon = nullptr;
}

void FollowWindowWithAppIcon() {
    if (mainWindow) {
        DropAppIcon();
    } else {
        AddAppIconIfWanted(true);
    }
    if (SettingOn(OPT_APPMENU) || !appPort) return;  // the item of APPMENU stays for the whole run
    bool wayBackWanted = !mainWindow && !appIcon;
    if (wayBackWanted && !appMenuItem) {
        // A failure leaves no item; the next round tries again.
        appMenuItem = IWorkbench->AddAppMenuItem(0, 0, "Spoolsteward", appPort, TAG_DONE);
    } else if (!wayBackWanted && appMenuItem) {
        IWorkbench->RemoveAppMenuItem(appMenuItem);
        appMenuItem = nullptr;
    }
}
