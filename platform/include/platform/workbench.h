// workbench.library. Its calls join the interface as the parts of the program
// that use them are built; until then the library opens with none.
#pragma once

#include "platform/exec.h"

struct WorkbenchIFace {
    PLATFORM_INTERFACE_HEADER(WorkbenchIFace)

    // Opening an object as a double-click on its icon would: `name` is a
    // DOS path (absolute, or relative to the current directory) of one of
    // the machine's programs, started with a WBStartup that names its own
    // icon. No tags are taken yet. FALSE with IoErr when nothing of that
    // name can be opened (ERROR_OBJECT_NOT_FOUND) or the program cannot
    // be started.
    PLATFORM_METHOD(WorkbenchIFace, BOOL, OpenWorkbenchObjectA, CONST_STRPTR name, const struct TagItem* tags)
};
