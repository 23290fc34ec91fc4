// Case in ISO-8859-1 text: mapping single characters and comparing strings
// while ignoring case. utility.library's calls use it, and so may the rest
// of the platform stand-in, which matches names case-insensitively too.
#pragma once

#include "platform/types.h"

namespace utility {

UBYTE ToUpper(UBYTE ch);
UBYTE ToLower(UBYTE ch);

// Compares as if both strings were in upper case; Strnicmp stops after
// `length` characters (nothing to compare when `length` <= 0).
LONG Stricmp(CONST_STRPTR a, CONST_STRPTR b);
LONG Strnicmp(CONST_STRPTR a, CONST_STRPTR b, LONG length);

}  // namespace utility
