// BuildToolTypes; see build_tool_types.h. Each item is written under its
// last alias (ENUM=FULLNAME as FULLNAME) in the form its kind asks for:
//
//   kind (last of N, S, T)   set             absent / off
//   number  N                NAME=value      (NAME=?)
//   switch  S                NAME            (NAME)
//   toggle  T                NAME=YES        NAME=NO
//   text                     NAME=value      (NAME=?)
//
// Parenthesised tool types are skipped by the reader, so what is absent
// or off keeps its default at the next start.
#include "core/build_tool_types.h"

#include <cstring>

#include "core/format_text.h"
#include "core/libraries.h"
#include "platform/utility.h"

namespace {

// Each item's written name and its modifiers fit here; the template is ours.
constexpr size_t kItemSize = 64;
constexpr LONG kPoolSize = 4096;

enum ItemKind { KIND_TEXT, KIND_NUMBER, KIND_SWITCH, KIND_TOGGLE };

ItemKind KindOf(CONST_STRPTR modifiers) {
    ItemKind kind = KIND_TEXT;
    for (CONST_STRPTR c = modifiers; *c; ++c) {
        if (*c == 'N' || *c == 'n') kind = KIND_NUMBER;
        if (*c == 'S' || *c == 's') kind = KIND_SWITCH;
        if (*c == 'T' || *c == 't') kind = KIND_TOGGLE;
    }
    return kind;
}

// The item's tool type from its slot, in the pool.
STRPTR ItemToolType(APTR pool, CONST_STRPTR item, intptr_t slot) {
    char name[kItemSize];
    size_t nameEnd = std::strcspn(item, "/");
    size_t nameStart = nameEnd;
    while (nameStart > 0 && item[nameStart - 1] != '=') --nameStart;
    size_t length = nameEnd - nameStart;
    std::memcpy(name, item + nameStart, length);
    name[length] = 0;
    ItemKind kind = KindOf(item + nameEnd);
    char number[16];
    CONST_STRPTR value = nullptr;
    if (kind == KIND_NUMBER && slot) {
        FormatText(number, "%ld", *reinterpret_cast<const LONG*>(slot));
        value = number;
    }
    if (kind == KIND_TEXT && slot) value = reinterpret_cast<CONST_STRPTR>(slot);
    if (kind == KIND_TOGGLE) value = slot ? "YES" : "NO";
    CONST_STRPTR format = value ? "%s=%s" : kind == KIND_SWITCH ? (slot ? "%s" : "(%s)") : "(%s=?)";
    auto size = static_cast<ULONG>(length + (value ? std::strlen(value) : 0) + 8);
    auto* text = static_cast<STRPTR>(IExec->AllocPooled(pool, size));
    if (text) FormatText(text, size, format, name, value);
    return text;
}

STRPTR PoolCopy(APTR pool, CONST_STRPTR text) {
    auto* copy = static_cast<STRPTR>(IExec->AllocPooled(pool, static_cast<ULONG>(std::strlen(text) + 1)));
    if (copy) std::strcpy(copy, text);
    return copy;
}

bool IsPriority(CONST_STRPTR toolType) {
    return IUtility->Strnicmp(toolType, "STARTPRI", 8) == 0 || IUtility->Strnicmp(toolType, "TOOLPRI", 7) == 0;
}

}  // namespace

STRPTR* BuildToolTypes(CONST_STRPTR argTemplate, const intptr_t* slots, CONST_STRPTR const* oldToolTypes, APTR* pool) {
    LONG items = 1;
    for (CONST_STRPTR c = argTemplate; *c; ++c) items += *c == ',';
    *pool = IExec->CreatePool(MEMF_ANY, kPoolSize, kPoolSize);
    if (!*pool) return nullptr;
    auto* array = static_cast<STRPTR*>(IExec->AllocPooled(*pool, (MAX_SAVED_TOOL_TYPES + 1) * sizeof(STRPTR)));
    if (!array) {
        IExec->DeletePool(*pool);
        *pool = nullptr;
        return nullptr;
    }
    LONG count = 0;
    BOOL ok = (array[count++] = PoolCopy(*pool, "DONOTWAIT")) != nullptr;
    // The STARTPRI and TOOLPRI tool types that do not fit beside the
    // items are dropped.
    LONG priorityRoom = MAX_SAVED_TOOL_TYPES - 1 - items;
    for (CONST_STRPTR const* old = oldToolTypes; ok && old && *old && priorityRoom > 0; ++old) {
        if (!IsPriority(*old)) continue;
        ok = (array[count++] = PoolCopy(*pool, *old)) != nullptr;
        --priorityRoom;
    }
    CONST_STRPTR rest = argTemplate;
    for (LONG n = 0; ok && n < items; ++n) {
        char item[kItemSize];
        size_t length = std::strcspn(rest, ",");
        std::memcpy(item, rest, length);
        item[length] = 0;
        rest += rest[length] ? length + 1 : length;
        ok = (array[count++] = ItemToolType(*pool, item, slots[n])) != nullptr;
    }
    if (!ok) {
        IExec->DeletePool(*pool);
        *pool = nullptr;
        return nullptr;
    }
    array[count] = nullptr;
    return array;
}
