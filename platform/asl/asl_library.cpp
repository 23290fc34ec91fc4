// asl.library: only the file requester.
#include "asl/asl_library.h"

#include "asl/file_requester.h"
#include "exec/kernel.h"

namespace asl {

namespace {

// Forwards the library's requester calls to the file requester functions and builds the library
// that offers them. The three methods ignore the interface pointer, and asking for a type other
// than ASL_FileRequest yields null. CreateAslLibrary lists them in the table of the "main"
// interface.
APTR AllocAslRequestMethod(AslIFace*, ULONG type, const TagItem* tags) {
    return type == ASL_FileRequest ? AllocFileRequest(tags) : nullptr;
}
void FreeAslRequestMethod(AslIFace*, APTR requester) {
    FreeFileRequest(requester);
}
BOOL AslRequestMethod(AslIFace*, APTR requester, const TagItem* tags) {
    return RequestFile(requester, tags);
}

}  // namespace

Library* CreateAslLibrary() {
    // Position decides which method a call reaches, so entries must keep their order; -1 ends the
    // table.
    static const APTR vectors[] = {
        reinterpret_cast<APTR>(kernel::InterfaceObtain),
        reinterpret_cast<APTR>(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        reinterpret_cast<APTR>(AllocAslRequestMethod),
        reinterpret_cast<APTR>(FreeAslRequestMethod),
        reinterpret_cast<APTR>(AslRequestMethod),
        reinterpret_cast<APTR>(-1),
    };
    return kernel::MakeLibrary("asl.library", 53, 1, sizeof(Library), {{"main", vectors}});
}

void DestroyAslLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace asl
