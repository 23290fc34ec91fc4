// workbench.library, version 45: its "main" interface forwards to the
// plain calls.
#include "workbench/workbench_library.h"

#include "exec/kernel.h"
#include "programs/open_workbench_object.h"
#include "workbench/app_calls.h"

namespace wb {

// Builds the library base with one interface, whose methods are found by their position in the
// table. The two null entries hold the places of slots that have no function here, so dropping one
// would shift every later call; the end is therefore marked by VectorsEnd, not by a null.
Library* CreateWorkbenchLibrary() {
    using W = WorkbenchIFace;
    // In the order of WorkbenchIFace.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Method<W, AddAppIconA>(),
        kernel::Method<W, RemoveAppIcon>(),
        kernel::Method<W, AddAppMenuItemA>(),
        kernel::Method<W, RemoveAppMenuItem>(),
        kernel::Method<W, AddAppWindowA>(),
        kernel::Method<W, RemoveAppWindow>(),
        kernel::Method<W, AddAppWindowDropZoneA>(),
        kernel::Method<W, RemoveAppWindowDropZone>(),
        kernel::Method<W, WorkbenchControlA>(),
        kernel::Method<W, programs::OpenWorkbenchObjectA>(),
        kernel::VectorsEnd(),
    };
    // The base is a plain Library with no fields of its own.
    return kernel::MakeLibrary("workbench.library", 45, 1, sizeof(Library), {{"main", vectors}});
}

// The pointer is dead afterwards, so nobody may still hold the base or its interface.
void DestroyWorkbenchLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace wb
