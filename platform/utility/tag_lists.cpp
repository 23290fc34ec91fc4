/*
 * Steps through tag lists with one cursor loop that resolves the control tags itself, so the
 * lookups built on it see only real items and return the first match.
 */
#include "utility/tag_lists.h"

namespace utility {

const TagItem* NextTagItem(const TagItem** list) {
    if (!list) return nullptr;
    for (;;) {
        const TagItem* item = *list;
        if (!item) return nullptr;
        switch (item->ti_Tag) {
            // The cursor stays on the terminator, so calling again returns NULL again.
            case TAG_DONE:
                return nullptr;
            case TAG_IGNORE:
                *list = item + 1;
                break;
            case TAG_MORE:
                *list = reinterpret_cast<const TagItem*>(item->ti_Data);
                break;
            // Skips this item and the next ti_Data ones: with 2 at index 0, the walk goes on at
            // index 3.
            case TAG_SKIP:
                *list = item + 1 + item->ti_Data;
                break;
            default:
                *list = item + 1;
                return item;
        }
    }
}

const TagItem* FindTagItem(Tag tag, const TagItem* list) {
    while (const TagItem* item = NextTagItem(&list)) {
        if (item->ti_Tag == tag) return item;
    }
    return nullptr;
}

uintptr_t GetTagData(Tag tag, uintptr_t defaultValue, const TagItem* list) {
    const TagItem* item = FindTagItem(tag, list);
    return item ? item->ti_Data : defaultValue;
}

}  // namespace utility
