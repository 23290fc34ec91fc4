// SplitItem; see split_item.h.
#include "core/split_item.h"

CONST_STRPTR SplitItem(STRPTR destination, ULONG size, CONST_STRPTR source, char separator) {
    destination[0] = '\0';
    if (!source) return nullptr;
    ULONG length = 0;
    while (source[length] != '\0' && source[length] != separator) {
        // Counting goes on past the buffer so the separator is still found: with size 4,
        // "abcdef,x" stores "abc" and returns "x".
        if (length + 1 < size) destination[length] = source[length];
        ++length;
    }
    destination[length + 1 < size ? length : size - 1] = '\0';
    return source[length] == separator ? source + length + 1 : nullptr;
}
