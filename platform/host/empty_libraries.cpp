#include "host/empty_libraries.h"

#include "exec/kernel.h"

namespace host {

namespace {

Library* CreateWithoutCalls(CONST_STRPTR name) {
    static const APTR vectors[] = {reinterpret_cast<APTR>(&kernel::InterfaceObtain),
                                   reinterpret_cast<APTR>(&kernel::InterfaceRelease), nullptr, nullptr,
                                   reinterpret_cast<APTR>(-1)};
    return kernel::MakeLibrary(name, 53, 0, sizeof(Library), {{"main", vectors}});
}

}  // namespace

Library* CreateWorkbenchLibrary() {
    return CreateWithoutCalls("workbench.library");
}
Library* CreateCommoditiesLibrary() {
    return CreateWithoutCalls("commodities.library");
}
Library* CreateIconLibrary() {
    return CreateWithoutCalls("icon.library");
}
Library* CreateDataTypesLibrary() {
    return CreateWithoutCalls("datatypes.library");
}
void DestroyEmptyLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace host
