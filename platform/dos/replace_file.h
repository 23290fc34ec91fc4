// Putting a file in the place of another in one step, for the machine's
// own writers that must never leave a half-written file behind (icons).
#pragma once

#include "platform/types.h"

namespace dos {

// Renames the file `from` to `to`, replacing `to` when it exists, so that
// `to` is at every moment either the old file or the new one. FALSE (IoErr
// set) when `from` is missing, `to` is a drawer or held by a lock or an
// open file, or the host refuses; `to` then stays as it was.
// Note: the platform's Rename refuses an existing target, and its writers
// delete first; the host renames over the old file atomically.
bool ReplaceFile(CONST_STRPTR from, CONST_STRPTR to);

}  // namespace dos
