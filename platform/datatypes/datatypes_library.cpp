// datatypes.library: the texts of its error codes.
//
// Note: the platform takes these texts from its locale's catalog; the
// stand-in has them in English only.
#include "datatypes/datatypes_library.h"

#include "exec/kernel.h"
#include "platform/datatypes.h"

namespace datatypes {

namespace {

struct ErrorText {
    ULONG id;
    CONST_STRPTR text;
};

const ErrorText errorTexts[] = {
    {DTERROR_UNKNOWN_DATATYPE, "no data type knows this kind of file"},
    {DTERROR_COULDNT_SAVE, "the object could not be saved"},
    {DTERROR_COULDNT_OPEN, "the object could not be opened"},
    {DTERROR_COULDNT_SEND_MESSAGE, "the message could not be sent"},
    {DTERROR_COULDNT_OPEN_CLIPBOARD, "the clipboard could not be opened"},
    {DTERROR_UNKNOWN_COMPRESSION, "the data is compressed in an unknown way"},
    {DTERROR_NOT_ENOUGH_DATA, "the file holds too little data"},
    {DTERROR_INVALID_DATA, "the file's data is not valid"},
    {DTERROR_NOT_AVAILABLE, "not available"},
};

CONST_STRPTR GetDTStringMethod(DataTypesIFace*, ULONG id) {
    for (const ErrorText& e : errorTexts) {
        if (e.id == id) return e.text;
    }
    return "unknown data type error";
}

}  // namespace

Library* CreateDataTypesLibrary() {
    static const APTR vectors[] = {
        reinterpret_cast<APTR>(kernel::InterfaceObtain),
        reinterpret_cast<APTR>(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        reinterpret_cast<APTR>(GetDTStringMethod),
        reinterpret_cast<APTR>(-1),
    };
    return kernel::MakeLibrary("datatypes.library", 45, 1, sizeof(Library), {{"main", vectors}});
}

void DestroyDataTypesLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace datatypes
