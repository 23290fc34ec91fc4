// Text formatting with exec's RawDoFmt: "%ld", "%s", "%03ld", "%.3s" and
// the rest of its conversions. Each argument fills one RawDoFmtArg slot:
// integers as their value ("%ld" reads 32 bits of it), pointers as their
// address.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/exec.h"

// Formats the slots into `buffer`, NUL-terminated. The caller guarantees
// the buffer's size.
void FormatTextArgs(STRPTR buffer, CONST_STRPTR format, const RawDoFmtArg* args);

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

// FormatText(buffer, "%s.%.3s", name, digits): the arguments in order, one
// slot each.
template <typename... Args>
void FormatText(STRPTR buffer, CONST_STRPTR format, Args... args) {
    const RawDoFmtArg slots[sizeof...(Args) + 1] = {FormatArg(args)..., 0};
    FormatTextArgs(buffer, format, slots);
}
