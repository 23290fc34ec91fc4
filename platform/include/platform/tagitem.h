// Tag lists: arrays of (tag, data) pairs ended by TAG_DONE. Many calls of
// the platform take their options this way.
#pragma once

#include "platform/types.h"

typedef ULONG Tag;

struct TagItem {
    Tag ti_Tag;
    uintptr_t ti_Data;  // pointer-sized so that pointers fit on this host
};

#define TAG_DONE 0UL
#define TAG_END 0UL
#define TAG_IGNORE 1UL
#define TAG_MORE 2UL  // ti_Data points to the next tag list
#define TAG_SKIP 3UL  // skip this and the next ti_Data items
#define TAG_USER 0x80000000UL
