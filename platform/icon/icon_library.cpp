// icon.library: icons read from and written to "NAME.info" files, default
// icons for objects without one, and the tool type helpers.
//
// Every call that fails leaves its reason in IoErr (and in ICONA_ErrorCode
// when asked); a call that succeeds leaves the caller's IoErr as it was.
// An icon whose picture is missing or cannot be read gets the default
// picture of its type: only the icon's text decides whether it is one.
//
// Note: the platform's icons are binary files with planar pictures; here
// they are text files with a PNG picture (docs/icon-format.md), and the
// picture comes as pens and a mask for the machine's 8-bit screens.
#include "icon/icon_library.h"

#include "dos/dos_calls.h"
#include "exec/kernel.h"
#include "icon/default_icons.h"
#include "icon/disk_object.h"
#include "icon/icon_file.h"
#include "icon/icon_io.h"
#include "icon/tool_types.h"
#include "platform/icon.h"
#include "utility/tag_lists.h"

namespace icon {

namespace {

constexpr UWORD kVersion = 44;
constexpr UWORD kRevision = 1;

// The default icon of `kind` (a value of DefaultKind): the machine's file
// when it reads as an icon, else the built-in one. Never a position.
IconRecord DefaultIcon(UBYTE kind) {
    IconRecord record;
    std::string text;
    if (ReadIconText(DefaultIconPath(kind), text) != 0 || !ParseIconFile(text, record)) record = BuiltInIcon(kind);
    record.type = kind;
    record.x = record.y = NO_ICON_POSITION;
    return record;
}

// The picture of `record`, else the default picture of its type.
Picture PictureOf(const IconRecord& record) {
    Picture picture;
    if (!record.png.empty() && DecodePng(record.png, picture)) return picture;
    UBYTE kind = DefaultKind(record.type);
    IconRecord fallback = DefaultIcon(kind);
    if (!fallback.png.empty() && DecodePng(fallback.png, picture)) return picture;
    return BuiltInPicture(kind);
}

// The end of every call that hands out an icon: the icon, or NULL with
// the error in IoErr and in *errorCode.
DiskObject* Finish(const IconRecord* record, LONG error, LONG callerError, LONG* errorCode) {
    DiskObject* object = nullptr;
    if (record) {
        object = NewDiskObject(*record, PictureOf(*record));
        if (!object) error = ERROR_NO_FREE_STORE;
    }
    if (errorCode) *errorCode = object ? 0 : error;
    dos::calls::SetIoErr(nullptr, object ? callerError : error);
    return object;
}

DiskObject* GetIconTagList(IconIFace*, CONST_STRPTR name, const TagItem* tags) {
    LONG callerError = dos::calls::IoErr(nullptr);
    auto* errorCode = reinterpret_cast<LONG*>(utility::GetTagData(ICONA_ErrorCode, 0, tags));
    auto* isDefault = reinterpret_cast<LONG*>(utility::GetTagData(ICONGETA_IsDefaultIcon, 0, tags));
    bool failIfUnavailable = utility::GetTagData(ICONGETA_FailIfUnavailable, TRUE, tags) != 0;
    LONG defaultType = static_cast<LONG>(utility::GetTagData(ICONGETA_GetDefaultType, 0, tags));
    if (isDefault) *isDefault = FALSE;

    IconRecord record;
    if (!name) {
        UBYTE kind = DefaultKind(defaultType);
        if (!kind) return Finish(nullptr, ERROR_REQUIRED_ARG_MISSING, callerError, errorCode);
        record = DefaultIcon(kind);
        if (isDefault) *isDefault = TRUE;
        return Finish(&record, 0, callerError, errorCode);
    }
    std::string path = IconPath(name);
    if (path.empty()) return Finish(nullptr, ERROR_OBJECT_NOT_FOUND, callerError, errorCode);
    std::string text;
    LONG error = ReadIconText(path, text);
    if (error == 0) {
        if (!ParseIconFile(text, record)) return Finish(nullptr, ERROR_OBJECT_WRONG_TYPE, callerError, errorCode);
        return Finish(&record, 0, callerError, errorCode);
    }
    bool missing = error == ERROR_OBJECT_NOT_FOUND || error == ERROR_DIR_NOT_FOUND;
    if (!missing || failIfUnavailable) return Finish(nullptr, error, callerError, errorCode);
    UBYTE kind = DefaultKind(defaultType);
    record = DefaultIcon(kind ? kind : ObjectKind(name));
    if (isDefault) *isDefault = TRUE;
    return Finish(&record, 0, callerError, errorCode);
}

DiskObject* GetDiskObject(IconIFace* self, CONST_STRPTR name) {
    return GetIconTagList(self, name, nullptr);
}

DiskObject* GetDiskObjectNew(IconIFace* self, CONST_STRPTR name) {
    const TagItem tags[] = {{ICONGETA_FailIfUnavailable, FALSE}, {TAG_DONE, 0}};
    return GetIconTagList(self, name, tags);
}

DiskObject* GetDefDiskObject(IconIFace* self, LONG type) {
    // Only the types that have a default icon of their own.
    if (type == 0 || DefaultKind(type) != type) {
        dos::calls::SetIoErr(nullptr, ERROR_BAD_NUMBER);
        return nullptr;
    }
    const TagItem tags[] = {{ICONGETA_GetDefaultType, static_cast<uintptr_t>(type)}, {TAG_DONE, 0}};
    return GetIconTagList(self, nullptr, tags);
}

BOOL PutDiskObject(IconIFace*, CONST_STRPTR name, const DiskObject* object) {
    LONG callerError = dos::calls::IoErr(nullptr);
    std::string path = name ? IconPath(name) : std::string();
    LONG error = 0;
    IconRecord record;
    std::string text;
    if (!object || path.empty()) {
        error = ERROR_REQUIRED_ARG_MISSING;
    } else if (!RecordOfDiskObject(object, record) || !FormatIconFile(record, text)) {
        error = ERROR_OBJECT_WRONG_TYPE;
    } else {
        error = WriteIconText(path, text);
    }
    dos::calls::SetIoErr(nullptr, error != 0 ? error : callerError);
    return error == 0 ? TRUE : FALSE;
}

void FreeDiskObject(IconIFace*, DiskObject* object) {
    DeleteDiskObject(object);
}

STRPTR FindToolTypeCall(IconIFace*, CONST_STRPTR const* toolTypes, CONST_STRPTR typeName) {
    return FindToolType(toolTypes, typeName);
}

BOOL MatchToolValueCall(IconIFace*, CONST_STRPTR typeString, CONST_STRPTR value) {
    return MatchToolValue(typeString, value);
}

BOOL DeleteDiskObjectCall(IconIFace*, CONST_STRPTR name) {
    std::string path = name ? IconPath(name) : std::string();
    if (path.empty()) {
        dos::calls::SetIoErr(nullptr, ERROR_REQUIRED_ARG_MISSING);
        return FALSE;
    }
    return dos::calls::DeleteFile(nullptr, path.c_str()) ? TRUE : FALSE;
}

}  // namespace

Library* CreateIconLibrary() {
    // In the order of IconIFace.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Vector(GetDiskObject),
        kernel::Vector(GetDiskObjectNew),
        kernel::Vector(GetIconTagList),
        kernel::Vector(GetDefDiskObject),
        kernel::Vector(PutDiskObject),
        kernel::Vector(FreeDiskObject),
        kernel::Vector(FindToolTypeCall),
        kernel::Vector(MatchToolValueCall),
        kernel::Vector(DeleteDiskObjectCall),
        kernel::VectorsEnd(),
    };
    return kernel::MakeLibrary("icon.library", kVersion, kRevision, sizeof(Library), {{"main", vectors}});
}

void DestroyIconLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace icon
