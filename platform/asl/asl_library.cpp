// asl.library: only the file requester.
#include "asl/asl_library.h"

#include "asl/file_requester.h"
#include "exec/kernel.h"

namespace asl {

namespace {

// Puts the file requester's functions behind asl.library's "main" interface; these wrappers drop
// the interface pointer, and a request type other than ASL_FileRequest gets null.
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
    // Callers reach a method by its position here, so the order is fixed. Null slots occur
    // mid-table, which is why VectorsEnd marks the end.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Vector(AllocAslRequestMethod),
        kernel::Vector(FreeAslRequestMethod),
        kernel::Vector(AslRequestMethod),
        kernel::VectorsEnd(),
    };
    return kernel::MakeLibrary("asl.library", 53, 1, sizeof(Library), {{"main", vectors}});
}

void DestroyAslLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace asl
