// CopyFile: a file copied with DOS packets sent straight to the two file
// systems, its progress in the status gauge, the source's comment given
// to the copy.
#pragma once

#include "platform/types.h"

// Copies `source` to `destination` (replaced when it exists). 0 on
// success, else the DOS error, also left in IoErr. The copy is written as
// ".NAME.part" beside the destination and renamed once whole, so neither a
// failure nor a crash leaves a partial copy under the destination's name.
LONG CopyFile(CONST_STRPTR source, CONST_STRPTR destination);
