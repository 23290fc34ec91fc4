// gadtools.library: its "main" interface forwards to the plain calls.
#include "gadtools/gadtools_library.h"

#include "exec/kernel.h"
#include "gadtools/gt_calls.h"

namespace gadtools {

// Builds gadtools.library and takes it down again. The private image class is made before the
// library, and if the library then cannot be made the class is freed, so a null result leaves
// neither behind. Destruction frees both, and is the counterpart of a creation that succeeded.
Library* CreateGadToolsLibrary() {
    using G = GadToolsIFace;
    // In the order of GadToolsIFace.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Method<G, CreateContext>(),
        kernel::Method<G, CreateGadgetA>(),
        kernel::Method<G, FreeGadgets>(),
        kernel::Method<G, GT_SetGadgetAttrsA>(),
        kernel::Method<G, GT_GetGadgetAttrsA>(),
        kernel::Method<G, GT_GetIMsg>(),
        kernel::Method<G, GT_ReplyIMsg>(),
        kernel::Method<G, GT_RefreshWindow>(),
        kernel::Method<G, GT_BeginRefresh>(),
        kernel::Method<G, GT_EndRefresh>(),
        kernel::Method<G, GetVisualInfoA>(),
        kernel::Method<G, FreeVisualInfo>(),
        kernel::Method<G, DrawBevelBoxA>(),
        kernel::Method<G, CreateMenusA>(),
        kernel::Method<G, FreeMenus>(),
        kernel::Method<G, LayoutMenusA>(),
        kernel::VectorsEnd(),
    };
    if (!MakeFaceImageClass()) return nullptr;
    Library* lib = kernel::MakeLibrary("gadtools.library", 53, 1, sizeof(Library), {{"main", vectors}});
    // The class already exists here. A caller that gets null has no library to hand to
    // DestroyGadToolsLibrary, so the class must be given back now.
    if (lib == nullptr) FreeFaceImageClass();
    return lib;
}

void DestroyGadToolsLibrary(Library* library) {
    FreeFaceImageClass();
    IExec->DeleteLibrary(library);
}

}  // namespace gadtools
