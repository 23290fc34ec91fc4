// Sounds are recognised and loaded, not played: loading checks that the
// file is whole enough to be a sound.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace datatypes {

LONG CheckWave(const UBYTE* data, size_t size);  // 0 or a DTERROR_ code
LONG Check8svx(const UBYTE* data, size_t size);

}  // namespace datatypes
