// Text formatting with exec's RawDoFmt: "%ld", "%s", "%03ld", "%.3s" and
// the rest of its conversions. Each argument fills one RawDoFmtArg slot:
// integers as their value ("%ld" reads 32 bits of it), pointers as their
// address.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/exec.h"

// Formats the slots into `buffer` of `size` bytes, NUL-terminated. A text
// longer than the buffer is cut at its last byte (machine text is Latin-1,
// one byte a character).
void FormatTextArgs(STRPTR buffer, size_t size, CONST_STRPTR format, const RawDoFmtArg* args);

template <typename T>
RawDoFmtArg FormatArg(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<RawDoFmtArg>(value);
    } else if constexpr (std::is_null_pointer_v<T>) {
        return 0;
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "FormatText takes integers and pointers");
        return static_cast<RawDoFmtArg>(static_cast<intptr_t>(value));
    }
}

// FormatText(buffer, size, "%s.%.3s", name, digits): the arguments in
// order, one slot each, into `buffer` of `size` bytes.
template <typename... Args>
void FormatText(STRPTR buffer, size_t size, CONST_STRPTR format, Args... args) {
    const RawDoFmtArg slots[sizeof...(Args) + 1] = {FormatArg(args)..., 0};
    FormatTextArgs(buffer, size, format, slots);
}

// FormatText(array, "%s", name): the array's own size bounds the text.
template <size_t N, typename... Args>
void FormatText(char (&buffer)[N], CONST_STRPTR format, Args... args) {
    FormatText(static_cast<STRPTR>(buffer), N, format, args...);
}
