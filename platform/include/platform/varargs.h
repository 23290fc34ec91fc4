// The varargs forms of tag-list calls (OpenWindowTags, NewObject, ...):
// the arguments, tags and values alternating and ended by TAG_DONE, are
// paired into a TagItem array on the caller's stack.
#pragma once

#include <type_traits>

#include "platform/tagitem.h"

namespace platform_varargs {

template <typename V>
inline uintptr_t Slot(V v) {
    if constexpr (std::is_pointer_v<V> || std::is_null_pointer_v<V>) {
        return reinterpret_cast<uintptr_t>(v);
    } else if constexpr (std::is_signed_v<V>) {
        return static_cast<uintptr_t>(static_cast<intptr_t>(v));
    } else {
        return static_cast<uintptr_t>(v);
    }
}

template <size_t N>
struct TagList {
    TagItem items[N / 2 + 1];
    template <typename... T>
    explicit TagList(T... args) {
        const uintptr_t raw[] = {Slot(args)..., 0};
        for (size_t i = 0; i < N / 2; ++i) items[i] = {static_cast<Tag>(raw[2 * i]), raw[2 * i + 1]};
        items[N / 2] = {TAG_DONE, 0};
    }
};

}  // namespace platform_varargs
