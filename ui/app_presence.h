// The program's Workbench presence as the window and the print engine
// reach it: the AppIcon's rules and the port the window registers on. It
// is workbench/'s, a layer above both, so it comes as an interface in the
// platform's manner: SetupWorkbench fills appPresence in with its own and
// RemoveWorkbench puts back the absent presence, whose calls do nothing
// and whose port is NULL, which also serves before the set-up. Main task
// only.
#pragma once

#include "platform/exec.h"

struct AppPresence {
    struct MsgPort* port;     // appPort, the Workbench's messages to the program
    void (*UpdateAppIcon)();  // the AppIcon added when it is wanted, the window popped up
    void (*DropAppIcon)();    // the AppIcon removed when it is no longer wanted
};

extern struct AppPresence appPresence;

// appPresence as it is without the Workbench set-up.
void ClearAppPresence();
