// Libraries whose calls come later; see empty_libraries.h.
//
// Note: such a library opens at version 0, so that a program's version
// test for any call takes the branch for a library that lacks it, instead
// of a call whose vector is missing. The calls every interface has answer
// as for an interface that cannot be cloned or expunged.
#include "host/empty_libraries.h"

#include "exec/kernel.h"
#include "programs/open_workbench_object.h"

namespace host {

namespace {

void NoExpunge(Interface*) {}
Interface* NoClone(Interface*) {
    return nullptr;
}

Library* CreateWithoutCalls(CONST_STRPTR name) {
    static const APTR vectors[] = {
        reinterpret_cast<APTR>(&kernel::InterfaceObtain), reinterpret_cast<APTR>(&kernel::InterfaceRelease),
        reinterpret_cast<APTR>(&NoExpunge), reinterpret_cast<APTR>(&NoClone), reinterpret_cast<APTR>(-1)};
    return kernel::MakeLibrary(name, 0, 0, sizeof(Library), {{"main", vectors}});
}

}  // namespace

// Note: workbench.library has its first call but keeps version 0 until
// the rest of its calls are there.
Library* CreateWorkbenchLibrary() {
    static const APTR vectors[] = {reinterpret_cast<APTR>(&kernel::InterfaceObtain),
                                   reinterpret_cast<APTR>(&kernel::InterfaceRelease),
                                   reinterpret_cast<APTR>(&NoExpunge),
                                   reinterpret_cast<APTR>(&NoClone),
                                   kernel::Method<WorkbenchIFace, programs::OpenWorkbenchObjectA>(),
                                   reinterpret_cast<APTR>(-1)};
    return kernel::MakeLibrary("workbench.library", 0, 0, sizeof(Library), {{"main", vectors}});
}
Library* CreateCommoditiesLibrary() {
    return CreateWithoutCalls("commodities.library");
}
void DestroyEmptyLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace host
