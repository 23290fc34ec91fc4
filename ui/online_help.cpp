// ShowHelp: the manual in amigaguide.library's viewer on the window's
// screen. The viewer runs on a process of its own, and the library is
// open only while the manual is shown, so the program runs without it; a
// missing library, a missing interface and a manual that cannot be found
// all end silently, with the window usable.
//
// Note: the platform's manual would hold the program in its requester
// until closed; here spooling, printing and the command port go on.
#include "ui/online_help.h"

#include "core/libraries.h"
#include "platform/amigaguide.h"
#include "platform/intuition.h"
#include "ui/main_window.h"
#include "ui/manual.h"
#include "ui/requesters.h"

ULONG helpSignal = 0;

namespace {

// While the manual is shown (main task only).
Library* guideBase = nullptr;
AmigaGuideIFace* guide = nullptr;
AMIGAGUIDECONTEXT handle = nullptr;

}  // namespace

void ShowHelp() {
    if (handle) return;
    BusyOn(FALSE);  // for the moment the viewer takes to start
    guideBase = IExec->OpenLibrary("amigaguide.library", 0);
    if (guideBase) guide = reinterpret_cast<AmigaGuideIFace*>(IExec->GetInterface(guideBase, "main", 1, nullptr));
    if (guide) {
        // No lock: the name is looked for in the spool drawer, then
        // along the library's path, where the program installed it.
        // No node: the manual opens at its main node.
        NewAmigaGuide nag{};
        nag.nag_Name = MANUAL_NAME;
        nag.nag_Screen = windowScreen;
        handle = guide->OpenAmigaGuideAsync(&nag, TAG_DONE);
    }
    if (handle) {
        helpSignal = guide->AmigaGuideSignal(handle);
    } else {
        CloseHelp();
    }
    BusyOff();
}

void HandleHelpMessages() {
    bool closed = false;
    while (AmigaGuideMsg* message = guide->GetAmigaGuideMsg(handle)) {
        closed = closed || message->agm_Type == ShutdownMsgID;
        guide->ReplyAmigaGuideMsg(message);
    }
    if (!closed) return;
    CloseHelp();
    // The viewer was the active window; the keys come back to the window
    // the user pressed Help in.
    if (mainWindow) IIntuition->ActivateWindow(mainWindow);
}

void CloseHelp() {
    if (handle) guide->CloseAmigaGuide(handle);
    handle = nullptr;
    helpSignal = 0;
    if (guide) IExec->DropInterface(reinterpret_cast<Interface*>(guide));
    guide = nullptr;
    if (guideBase) IExec->CloseLibrary(guideBase);
    guideBase = nullptr;
}
