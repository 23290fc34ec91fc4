// utility.library: its "main" interface hands each call on to the case and
// tag list code that the rest of the platform stand-in shares.
#include "utility/utility_library.h"

#include "exec/kernel.h"
#include "platform/utility.h"
#include "utility/latin1_case.h"
#include "utility/tag_lists.h"

namespace utility {

namespace {

constexpr UWORD kVersion = 53;
constexpr UWORD kRevision = 1;

LONG StricmpMethod(UtilityIFace*, CONST_STRPTR string1, CONST_STRPTR string2) {
    return Stricmp(string1, string2);
}

LONG StrnicmpMethod(UtilityIFace*, CONST_STRPTR string1, CONST_STRPTR string2, LONG length) {
    return Strnicmp(string1, string2, length);
}

UBYTE ToUpperMethod(UtilityIFace*, ULONG character) {
    return ToUpper(static_cast<UBYTE>(character));
}
UBYTE ToLowerMethod(UtilityIFace*, ULONG character) {
    return ToLower(static_cast<UBYTE>(character));
}

// The calls hand out writable items, as the platform's do: callers own
// their lists and may change an item they found.
TagItem* NextTagItemMethod(UtilityIFace*, TagItem** tagListPtr) {
    return const_cast<TagItem*>(NextTagItem(const_cast<const TagItem**>(tagListPtr)));
}

TagItem* FindTagItemMethod(UtilityIFace*, Tag tagValue, const TagItem* tagList) {
    return const_cast<TagItem*>(FindTagItem(tagValue, tagList));
}

uintptr_t GetTagDataMethod(UtilityIFace*, Tag tagValue, uintptr_t defaultValue, const TagItem* tagList) {
    return GetTagData(tagValue, defaultValue, tagList);
}

}  // namespace

Library* CreateUtilityLibrary() {
    // In the order of UtilityIFace.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Vector(StricmpMethod),
        kernel::Vector(StrnicmpMethod),
        kernel::Vector(ToUpperMethod),
        kernel::Vector(ToLowerMethod),
        kernel::Vector(NextTagItemMethod),
        kernel::Vector(FindTagItemMethod),
        kernel::Vector(GetTagDataMethod),
        kernel::VectorsEnd(),
    };
    return kernel::MakeLibrary("utility.library", kVersion, kRevision, sizeof(Library), {{"main", vectors}});
}

void DestroyUtilityLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace utility
