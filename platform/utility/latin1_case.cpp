// Note: on the platform the user's locale may take over case mapping and
// comparison; the stand-in always follows ISO-8859-1.
#include "utility/latin1_case.h"

namespace utility {

namespace {

// Latin-1 letters pair up 0x20 apart, like ASCII: à..þ with À..Þ, except
// for ÷ (0xF7) and × (0xD7), which are no letters. ß and ÿ have no upper
// case form in Latin-1.
bool IsLower(UBYTE ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7);
}
bool IsUpper(UBYTE ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7);
}

}  // namespace

UBYTE ToUpper(UBYTE ch) {
    return IsLower(ch) ? static_cast<UBYTE>(ch - 0x20) : ch;
}
UBYTE ToLower(UBYTE ch) {
    return IsUpper(ch) ? static_cast<UBYTE>(ch + 0x20) : ch;
}

LONG Strnicmp(CONST_STRPTR a, CONST_STRPTR b, LONG length) {
    for (LONG i = 0; i < length; ++i) {
        UBYTE ca = ToUpper(static_cast<UBYTE>(a[i]));
        UBYTE cb = ToUpper(static_cast<UBYTE>(b[i]));
        if (ca != cb) return static_cast<LONG>(ca) - static_cast<LONG>(cb);
        if (ca == 0) break;
    }
    return 0;
}

LONG Stricmp(CONST_STRPTR a, CONST_STRPTR b) {
    return Strnicmp(a, b, 0x7FFFFFFF);
}

}  // namespace utility
