// Walking tag lists, shared by utility.library's calls and by the rest of
// the platform stand-in, which takes its options as tag lists too.
#pragma once

#include "platform/tagitem.h"

namespace utility {

// The next real item of the list (TAG_IGNORE, TAG_MORE and TAG_SKIP are
// followed), advancing *list past it; NULL at TAG_DONE.
const TagItem* NextTagItem(const TagItem** list);
const TagItem* FindTagItem(Tag tag, const TagItem* list);
uintptr_t GetTagData(Tag tag, uintptr_t defaultValue, const TagItem* list);

}  // namespace utility
