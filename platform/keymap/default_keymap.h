// The default keymap (US): what each raw key code gives with or without
// Shift, Caps Lock and Alt, shared by keymap.library's MapRawKey and by
// Intuition's command keys and GadTools' text fields.
#pragma once

#include "platform/types.h"

namespace keymap {

// Writes the characters of the key (its code without IECODE_UP_PREFIX)
// with those qualifiers into buffer; returns their number (0: the key
// gives none; -1: the buffer is too small). Releases give nothing.
LONG MapDefault(UWORD code, UWORD qualifier, STRPTR buffer, LONG length);

}  // namespace keymap
