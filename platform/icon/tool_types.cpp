// FindToolType and MatchToolValue; see platform/icon.h for what they do.
// Names and values compare ignoring case in ISO-8859-1, as DOS names do.
#include "icon/tool_types.h"

#include <cstring>

#include "utility/latin1_case.h"

namespace icon {

// The result points into the caller's own string, not a copy. Only the first '=' splits, so
// "A=B=C" gives "B=C" for "A"; an entry without '=' gives its empty end, which is not NULL. The
// first match wins.
STRPTR FindToolType(CONST_STRPTR const* toolTypes, CONST_STRPTR typeName) {
    if (!toolTypes || !typeName) return nullptr;
    size_t nameLength = std::strlen(typeName);
    for (CONST_STRPTR const* toolType = toolTypes; *toolType; ++toolType) {
        const char* text = *toolType;
        const char* equals = std::strchr(text, '=');
        size_t length = equals ? static_cast<size_t>(equals - text) : std::strlen(text);
        // Equal lengths are required, so "TOOL" does not find "TOOLPRI=1".
        if (length != nameLength || utility::Strnicmp(text, typeName, static_cast<LONG>(length)) != 0) continue;
        return const_cast<STRPTR>(equals ? equals + 1 : text + length);
    }
    return nullptr;
}

// Compares `value` with each whole word between bars: "a|bc" matches "BC" but not "b".
BOOL MatchToolValue(CONST_STRPTR typeString, CONST_STRPTR value) {
    if (!typeString || !value) return FALSE;
    size_t valueLength = std::strlen(value);
    const char* word = typeString;
    for (;;) {
        const char* bar = std::strchr(word, '|');
        size_t length = bar ? static_cast<size_t>(bar - word) : std::strlen(word);
        if (length == valueLength && utility::Strnicmp(word, value, static_cast<LONG>(length)) == 0) return TRUE;
        if (!bar) return FALSE;
        // After a bar at the very end, `word` is the empty rest of the string, and the next round
        // ends the loop.
        word = bar + 1;
    }
}

}  // namespace icon
