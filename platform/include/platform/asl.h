// asl.library: the file requester. Reached through IAsl.
#pragma once

#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/wbarg.h"

#define ASL_FileRequest 0

struct FileRequester {
    APTR fr_Reserved0;
    STRPTR fr_File;    // the chosen file name
    STRPTR fr_Drawer;  // the drawer shown last
    APTR fr_Reserved1;
    WORD fr_LeftEdge, fr_TopEdge;  // where the requester was last
    WORD fr_Width, fr_Height;
    WORD fr_Reserved2;
    LONG fr_NumArgs;  // open mode: the chosen files
    struct WBArg* fr_ArgList;
    APTR fr_UserData;
    APTR fr_Reserved3;
    STRPTR fr_Pattern;
};

// Tags of AllocAslRequest and AslRequest.
#define ASL_TB (TAG_USER + 0x80000 + 0x8000)
#define ASLFR_Window (ASL_TB + 2)  // the parent window: its screen and place
#define ASLFR_Screen (ASL_TB + 40)
#define ASLFR_TitleText (ASL_TB + 1)
#define ASLFR_InitialLeftEdge (ASL_TB + 3)
#define ASLFR_InitialTopEdge (ASL_TB + 4)
#define ASLFR_InitialWidth (ASL_TB + 5)
#define ASLFR_InitialHeight (ASL_TB + 6)
#define ASLFR_InitialFile (ASL_TB + 8)
#define ASLFR_InitialDrawer (ASL_TB + 9)
#define ASLFR_SleepWindow (ASL_TB + 43)  // block the parent window meanwhile
#define ASLFR_DoSaveMode (ASL_TB + 44)
#define ASLFR_DoMultiSelect (ASL_TB + 45)  // open mode: shift-click chooses several files
#define ASLFR_RejectIcons (ASL_TB + 60)    // hide ".info" files

struct AslIFace {
    PLATFORM_INTERFACE_HEADER(AslIFace)

    PLATFORM_METHOD(AslIFace, APTR, AllocAslRequest, ULONG reqType, const struct TagItem* tagList)
    PLATFORM_METHOD(AslIFace, void, FreeAslRequest, APTR requester)
    // TRUE when the user chose; FALSE otherwise, with IoErr
    // ERROR_NO_MORE_ENTRIES after a cancel.
    PLATFORM_METHOD(AslIFace, BOOL, AslRequest, APTR requester, const struct TagItem* tagList)

    template <typename... T>
    APTR AllocAslRequestTags(ULONG type, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return AllocAslRequestMethod(this, type, list.items);
    }
    template <typename... T>
    BOOL AslRequestTags(APTR requester, T... args) {
        platform_varargs::TagList<sizeof...(T)> list(args...);
        return AslRequestMethod(this, requester, list.items);
    }
};
