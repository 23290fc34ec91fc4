// The encoding of the PostScript driver's fonts: ISO Latin-1 for the
// machine's text, and the characters beyond it that Courier has on every
// level 2 printer (Adobe's standard Latin set: ‘ ’ “ ” – — … • ™ œ Š Ł
// and their kind) and the Euro, at codes that are no Latin-1 character:
// Latin-1's C1 controls 128 to 159, then 1 on.
#pragma once

#include <string>

#include "platform/types.h"

namespace printer {

// The PostScript that defines the encoding as the array Enc.
std::string PostScriptEncoding();

// The code of a character beyond Latin-1 in Enc; 0 when the fonts have no
// glyph for it.
UBYTE PostScriptGlyphCode(char32_t code);

}  // namespace printer
