// utility.library: case-insensitive comparison and case mapping of
// ISO-8859-1 text, and walking tag lists.
//
// Programs open "utility.library" and take its interface "main", version 1,
// with IExec->GetInterface; the calls are then IUtility->Stricmp(a, b) and
// so on.
#pragma once

#include "platform/exec.h"
#include "platform/tagitem.h"

struct UtilityIFace {
    PLATFORM_INTERFACE_HEADER(UtilityIFace)

    // Negative, zero or positive as string1 sorts before, with or after
    // string2, ignoring case; Strnicmp looks at no more than `length`
    // characters.
    PLATFORM_METHOD(UtilityIFace, LONG, Stricmp, CONST_STRPTR string1, CONST_STRPTR string2)
    PLATFORM_METHOD(UtilityIFace, LONG, Strnicmp, CONST_STRPTR string1, CONST_STRPTR string2, LONG length)
    // The character's other case in ISO-8859-1; characters without one come
    // back unchanged. Only the low eight bits of `character` count.
    PLATFORM_METHOD(UtilityIFace, UBYTE, ToUpper, ULONG character)
    PLATFORM_METHOD(UtilityIFace, UBYTE, ToLower, ULONG character)

    // The next item of the list at *tagListPtr that is no control tag
    // (TAG_IGNORE, TAG_MORE and TAG_SKIP are followed), advancing
    // *tagListPtr past it; NULL at the end.
    PLATFORM_METHOD(UtilityIFace, struct TagItem*, NextTagItem, struct TagItem** tagListPtr)
    PLATFORM_METHOD(UtilityIFace, struct TagItem*, FindTagItem, Tag tagValue, const struct TagItem* tagList)
    // The data of the first item with `tagValue`, else `defaultValue`.
    PLATFORM_METHOD(UtilityIFace, uintptr_t, GetTagData, Tag tagValue, uintptr_t defaultValue,
                    const struct TagItem* tagList)
};
