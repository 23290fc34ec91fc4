// The inverse of the default keymap, for typing from the host side.
#include "keymap/type_text.h"

#include <initializer_list>

#include "keymap/default_keymap.h"
#include "platform/inputevent.h"

namespace keymap {

// Inverts MapDefault by search: all raw codes below 0x60 are tried plain, then with left Shift,
// and the first match wins, so '0' gives 0x0A and not the pad's 0x0F. TypeText looks up the whole
// text before it injects anything.
bool KeyForChar(char c, UWORD* code, UWORD* qualifier) {
    for (UWORD shift : {UWORD{0}, UWORD{IEQUALIFIER_LSHIFT}}) {
        for (UWORD raw = 0; raw < 0x60; ++raw) {
            char out = 0;
            if (MapDefault(raw, shift, &out, 1) == 1 && out == c) {
                *code = raw;
                *qualifier = shift;
                return true;
            }
        }
    }
    return false;
}

}  // namespace keymap
