// Splitting a list option such as DEVICE=parallel.device,serial.device
// into its items.
#pragma once

#include "platform/exec.h"

// Copies the text of `source` up to `separator` or its end into
// `destination` (NUL-terminated, cut to `size` - 1 characters; `size` is at least 1) and returns
// the text just after the separator, or NULL when the item ended the text
// or `source` was NULL (the destination is then empty). A separator at the
// very end yields one more, empty item. Nothing is trimmed.
CONST_STRPTR SplitItem(STRPTR destination, ULONG size, CONST_STRPTR source, char separator);
