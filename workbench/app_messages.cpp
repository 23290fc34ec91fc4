// HandleAppMessages; see workbench.h. Each message is replied after its
// action, so that the icons it names stay valid while they are used:
//
//   am_Type                   condition           action
//   APPICON, APPMENUITEM      class Snapshot      the AppIcon's new place into
//                                                 ICONX/ICONY, then Save
//   APPICON, APPMENUITEM      no icons            open the window (a double
//                                                 click, or the Tools item)
//   APPICON, APPMENUITEM      icons               queue them
//   APPWINDOW, APPWINDOWZONE  icons               queue them
//   any other                                     nothing
#include "core/libraries.h"
#include "core/settings.h"
#include "printing/job_files.h"
#include "ui/main_window.h"
#include "workbench/app_icon.h"
#include "workbench/save_settings.h"
#include "workbench/workbench.h"

namespace {

void Serve(const struct AppMessage* message) {
    switch (message->am_Type) {
        case AMTYPE_APPICON:
        case AMTYPE_APPMENUITEM:
            if (message->am_Class == AMCLASSICON_Snapshot) {
                // Workbench has put the new place into the icon.
                iconLeft = programIcon->do_CurrentX;
                iconTop = programIcon->do_CurrentY;
                SaveSettings();
            } else if (message->am_NumArgs == 0) {
                OpenMainWindow();
            } else {
                QueueFiles(message->am_ArgList, message->am_NumArgs);
            }
            break;
        case AMTYPE_APPWINDOW:
        case AMTYPE_APPWINDOWZONE:
            QueueFiles(message->am_ArgList, message->am_NumArgs);
            break;
        default:
            break;
    }
}

}  // namespace

void HandleAppMessages() {
    while (struct Message* message = IExec->GetMsg(appPort)) {
        Serve(reinterpret_cast<struct AppMessage*>(message));
        IExec->ReplyMsg(message);
    }
}
