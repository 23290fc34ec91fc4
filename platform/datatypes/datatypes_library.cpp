// datatypes.library: its calls, which reach the objects through their
// class, and the texts of its error codes.
//
// Note: the platform takes these texts from its locale's catalog; the
// stand-in has them in English only.
#include "datatypes/datatypes_library.h"

#include "datatypes/dt_object.h"
#include "dos/dos_calls.h"
#include "exec/kernel.h"
#include "intuition/intuition_platform.h"
#include "platform/datatypes.h"
#include "utility/tag_lists.h"

namespace datatypes {

namespace {

// Serves the library's calls on data type objects, each of which pairs an Intuition object with a
// DTObject reached through DataOf. NewDTObjectA loads the file and wraps the result in an object
// of dataTypesClass; attributes and methods then travel to that class as messages through
// DoMethodA. Printing is the exception: it goes straight to StartPrint, and disposal has to end it
// first. The class is shared by all objects and must exist from before the first of them is made.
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
    {DTERROR_NOT_ENOUGH_MEMORY, "not enough memory"},
    {DTERROR_PRINTING_NOT_SUPPORTED, "the data type cannot print"},
    {DTERROR_PRINT_RUNNING, "the object is being printed already"},
};

IClass* dataTypesClass = nullptr;  // made with the library

// Searches the table in order and falls back to a general text, so the caller gets a string for an
// unknown id too. The texts are constants and are not to be freed.
CONST_STRPTR GetDTStringMethod(DataTypesIFace*, ULONG id) {
    for (const ErrorText& e : errorTexts) {
        if (e.id == id) return e.text;
    }
    return "unknown data type error";
}

Object* NewDTObjectA(DataTypesIFace*, APTR name, const TagItem* attrs) {
    DTObject* data = LoadFile(static_cast<CONST_STRPTR>(name), attrs);
    if (data == nullptr) return nullptr;
    // Until this succeeds the loaded data belongs to this function, which is why the failure path
    // deletes it and sets the error itself.
    Object* o = NewObjectOf(dataTypesClass, data);
    if (o == nullptr) {
        delete data;
        dos::calls::SetIoErr(nullptr, DTERROR_NOT_ENOUGH_MEMORY);
    }
    return o;
}

void DisposeDTObject(DataTypesIFace*, Object* o) {
    if (o == nullptr) return;
    // Outside the display lock, which the print's end takes for its notice.
    AbortPrint(DataOf(o));
    // The abort comes first so that the wait is short; the object may go only after the wait, as a
    // running print still works with its data.
    WaitForPrint(DataOf(o));
    intui::DisposeObject(o);
}

// The lists are static, end with ~0U and stay the library's. Sound objects get the one without the
// print methods.
const ULONG* GetDTMethods(DataTypesIFace*, Object* o) {
    static const ULONG printing[] = {OM_NEW,         OM_DISPOSE, OM_GET,         OM_SET,
                                     DTM_PROCLAYOUT, DTM_PRINT,  DTM_ABORTPRINT, ~0U};
    static const ULONG silent[] = {OM_NEW, OM_DISPOSE, OM_GET, OM_SET, DTM_PROCLAYOUT, ~0U};
    if (o == nullptr) return nullptr;
    return DataOf(o)->header->dth_GroupID == GID_SOUND ? silent : printing;
}

// Sends one OM_GET for each tag, with ti_Data as the place for the value, and counts those the
// class answers. Of three tags, one with ti_Data 0 and one the class does not know, the result is
// 1.
ULONG GetDTAttrsA(DataTypesIFace*, Object* o, const TagItem* attrs) {
    if (o == nullptr) return 0;
    ULONG known = 0;
    const TagItem* state = attrs;
    while (const TagItem* tag = utility::NextTagItem(&state)) {
        opGet msg{OM_GET, ULONG(tag->ti_Tag), reinterpret_cast<ULONG*>(tag->ti_Data)};
        if (tag->ti_Data != 0 && intui::DoMethodA(o, reinterpret_cast<Msg>(&msg))) ++known;
    }
    return known;
}

ULONG SetDTAttrsA(DataTypesIFace*, Object* o, Window*, Requester*, const TagItem* attrs) {
    if (o == nullptr) return 0;
    // The class gets no gadget information, since the window and requester are not passed on. The
    // cast only fits the message's field type.
    opSet msg{OM_SET, const_cast<TagItem*>(attrs), nullptr};
    return ULONG(intui::DoMethodA(o, reinterpret_cast<Msg>(&msg)));
}

ULONG PrintDTObjectA(DataTypesIFace*, Object* o, Window* window, Requester*, dtPrint* msg) {
    return o != nullptr ? StartPrint(DataOf(o), window, msg) : 0;
}

uintptr_t DoDTMethodA(DataTypesIFace* self, Object* o, Window* window, Requester* requester, Msg msg) {
    if (o == nullptr || msg == nullptr) return 0;
    // DTM_PRINT is taken out here because StartPrint needs the window, which a plain DoMethodA
    // call would not carry.
    if (msg->MethodID == DTM_PRINT) return PrintDTObjectA(self, o, window, requester, reinterpret_cast<dtPrint*>(msg));
    return intui::DoMethodA(o, msg);
}

}  // namespace

Library* CreateDataTypesLibrary() {
    // In the order of DataTypesIFace.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Vector(GetDTStringMethod),
        kernel::Vector(NewDTObjectA),
        kernel::Vector(DisposeDTObject),
        kernel::Vector(GetDTMethods),
        kernel::Vector(GetDTAttrsA),
        kernel::Vector(SetDTAttrsA),
        kernel::Vector(DoDTMethodA),
        kernel::Vector(PrintDTObjectA),
        kernel::VectorsEnd(),
    };
    // Made ahead of the library, so that NewDTObjectA has its class as soon as anyone can call it;
    // without the class there is no library.
    dataTypesClass = MakeDataTypesClass();
    if (dataTypesClass == nullptr) return nullptr;
    return kernel::MakeLibrary("datatypes.library", 45, 1, sizeof(Library), {{"main", vectors}});
}

void DestroyDataTypesLibrary(Library* library) {
    // Objects of the class must be gone by now. Clearing the pointer leaves no stale class behind
    // for a later CreateDataTypesLibrary.
    FreeDataTypesClass(dataTypesClass);
    dataTypesClass = nullptr;
    IExec->DeleteLibrary(library);
}

}  // namespace datatypes
