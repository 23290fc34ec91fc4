// icon.library: icons ("NAME.info" files) and their tool types.
//
// Programs open "icon.library" (version 44) and take its interface "main",
// version 1; the calls are then IIcon->GetDiskObject(...) and so on. The
// icon of an object NAME is the file "NAME.info" beside it; a drawer's icon
// is "NAME.info" beside the drawer, a disk's icon "Disk.info" in its root
// (NAME "Work:" or any name ending in ':'). The file is a text file of key
// and value lines with the picture as an embedded PNG (docs/icon-format.md).
// Failures set the DOS error (IoErr): ERROR_OBJECT_NOT_FOUND for a missing
// icon, ERROR_OBJECT_WRONG_TYPE for a file that is not a readable icon.
#pragma once

#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/tagitem.h"
#include "platform/varargs.h"

// do_Type.
#define WBDISK 1
#define WBDRAWER 2
#define WBTOOL 3
#define WBPROJECT 4
#define WBGARBAGE 5
#define WBDEVICE 6
#define WBKICK 7
#define WBAPPICON 8

#define WB_DISKMAGIC 0xe310
#define WB_DISKVERSION 1

// do_CurrentX/Y of an icon that Workbench places itself.
#define NO_ICON_POSITION ((LONG)0x80000000)

// An icon's picture, in the forms the Workbench draws. ip_Pens and ip_Mask
// are ready to copy into an 8-bit screen bitmap: each pixel the nearest pen
// of the standard screen palette (every screen of the machine has it),
// drawn where the mask is 1 and left to the background where it is 0.
// ip_RGBA is the picture as the file holds it; PutDiskObject writes it.
struct IconPicture {
    UWORD ip_Width, ip_Height;
    UBYTE* ip_RGBA;  // ip_Width × ip_Height pixels row after row: red, green, blue, alpha (0 clear, 255 opaque)
    UBYTE* ip_Pens;  // ip_Width × ip_Height pens, row after row
    UBYTE* ip_Mask;  // ip_Width × ip_Height: 1 where the pixel is drawn (alpha 128 and up)
};

// do_Gadget carries the picture: Width and Height are the picture's size,
// GadgetRender the IconPicture of the normal look and SelectRender that of
// the selected look (the picture darkened; made by the library, not
// written). An icon without a picture of its own (GadgetRender NULL when
// written) reads back with the default picture of its type.
struct DiskObject {
    UWORD do_Magic;    // WB_DISKMAGIC
    UWORD do_Version;  // WB_DISKVERSION
    struct Gadget do_Gadget;
    UBYTE do_Type;          // WBDISK ... WBAPPICON
    STRPTR do_DefaultTool;  // the tool that opens a project; NULL for none
    STRPTR* do_ToolTypes;   // NULL-terminated; never NULL in an icon read (may be empty)
    LONG do_CurrentX;       // position in its drawer, or NO_ICON_POSITION
    LONG do_CurrentY;
    APTR do_DrawerData;    // always NULL here
    STRPTR do_ToolWindow;  // always NULL here
    LONG do_StackSize;     // 0: the default stack
};

// Tags of GetIconTagList.
#define ICONA_Dummy (TAG_USER + 0x9000)
// LONG*: receives the DOS error code of a failure, 0 on success.
#define ICONA_ErrorCode (ICONA_Dummy + 1)
// LONG: with name NULL, the default icon of this type; with a name whose
// icon is missing (and FailIfUnavailable FALSE), the type of the default.
#define ICONGETA_GetDefaultType (ICONA_Dummy + 45)
// BOOL, default TRUE: a missing icon fails (ERROR_OBJECT_NOT_FOUND);
// FALSE gives the default icon of the object's kind instead (a drawer, a
// disk, an executable file a tool, anything else a project).
#define ICONGETA_FailIfUnavailable (ICONA_Dummy + 47)
// LONG*: receives TRUE when the icon returned is a default icon.
#define ICONGETA_IsDefaultIcon (ICONA_Dummy + 49)

struct IconIFace {
    PLATFORM_INTERFACE_HEADER(IconIFace)

    // The icon of `name`; NULL when it has none or it cannot be read (IoErr).
    PLATFORM_METHOD(IconIFace, struct DiskObject*, GetDiskObject, CONST_STRPTR name)
    // The icon of `name`, else the default icon of its kind (as
    // ICONGETA_FailIfUnavailable FALSE); NULL only when out of memory or
    // when the icon file exists but is broken or cannot be read.
    PLATFORM_METHOD(IconIFace, struct DiskObject*, GetDiskObjectNew, CONST_STRPTR name)
    // GetDiskObject with the tags above; name NULL with
    // ICONGETA_GetDefaultType gives a default icon.
    PLATFORM_METHOD(IconIFace, struct DiskObject*, GetIconTagList, CONST_STRPTR name, const struct TagItem* tags)
    // The default icon of `type` (WBDISK, WBDRAWER, WBTOOL, WBPROJECT,
    // WBGARBAGE): the machine's "def_<kind>.info", else a built-in one.
    PLATFORM_METHOD(IconIFace, struct DiskObject*, GetDefDiskObject, LONG type)
    // Writes the icon of `name`, replacing the old one whole or not at all:
    // FALSE (IoErr) leaves the old icon as it was.
    PLATFORM_METHOD(IconIFace, BOOL, PutDiskObject, CONST_STRPTR name, const struct DiskObject* icon)
    // Frees an icon of this library; NULL is ignored.
    PLATFORM_METHOD(IconIFace, void, FreeDiskObject, struct DiskObject* icon)
    // The value of the tool type `typeName` (the text after its '='; ""
    // for one without '=') in a NULL-terminated array, the name compared
    // ignoring case; NULL when there is none (or toolTypes is NULL).
    PLATFORM_METHOD(IconIFace, STRPTR, FindToolType, CONST_STRPTR const* toolTypes, CONST_STRPTR typeName)
    // Whether `value` is one of the '|'-separated words of `typeString`,
    // compared whole and ignoring case.
    PLATFORM_METHOD(IconIFace, BOOL, MatchToolValue, CONST_STRPTR typeString, CONST_STRPTR value)
    // Deletes the icon of `name`; FALSE (IoErr) when there is none or it
    // cannot be deleted.
    PLATFORM_METHOD(IconIFace, BOOL, DeleteDiskObject, CONST_STRPTR name)

    template <typename... T>
    struct DiskObject* GetIconTags(CONST_STRPTR name, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return GetIconTagListMethod(this, name, list.items);
    }
};
