// The inverse of the default keymap: the key stroke that gives a character,
// for typing from the host side (display/type_text.h) and for commodity
// descriptions.
#pragma once

#include "platform/types.h"

namespace keymap {

// The raw code and qualifier that give the character; false when no key does.
bool KeyForChar(char c, UWORD* code, UWORD* qualifier);

}  // namespace keymap
