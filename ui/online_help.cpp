// ShowHelp: the manual in amigaguide.library's viewer on the window's
// screen. The library is opened only while the manual is shown, so the
// program runs without it; a missing library, a missing interface and a
// manual that cannot be found all end silently, with the window usable.
#include "ui/online_help.h"

#include "core/libraries.h"
#include "platform/amigaguide.h"
#include "platform/intuition.h"
#include "ui/main_window.h"
#include "ui/manual.h"
#include "ui/requesters.h"

void ShowHelp() {
    BusyOn(FALSE);
    if (Library* base = IExec->OpenLibrary("amigaguide.library", 0)) {
        if (auto* guide = reinterpret_cast<AmigaGuideIFace*>(IExec->GetInterface(base, "main", 1, nullptr))) {
            // No lock: the name is looked for in the spool drawer, then
            // along the library's path, where the program installed it.
            // No node: the manual opens at its main node.
            NewAmigaGuide nag{};
            nag.nag_Name = MANUAL_NAME;
            nag.nag_Screen = windowScreen;
            // Returns once the user has closed the manual. Meanwhile the
            // main loop serves nothing: the server's notices wait at the
            // notify port and are served when the loop goes on.
            if (AMIGAGUIDECONTEXT handle = guide->OpenAmigaGuide(&nag, TAG_DONE)) {
                guide->CloseAmigaGuide(handle);
                // The viewer was the active window; the keys come back
                // to the window the user pressed Help in.
                IIntuition->ActivateWindow(mainWindow);
            }
            IExec->DropInterface(reinterpret_cast<Interface*>(guide));
        }
        IExec->CloseLibrary(base);
    }
    BusyOff();
}
