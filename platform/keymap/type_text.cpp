// The inverse of the default keymap, for typing from the host side.
#include "keymap/type_text.h"

#include <vector>

#include "display/display_control.h"
#include "keymap/default_keymap.h"
#include "platform/inputevent.h"

namespace keymap {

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

bool TypeText(const std::string& text) {
    std::vector<std::pair<UWORD, UWORD>> strokes;
    for (char c : text) {
        UWORD code, qualifier;
        if (!KeyForChar(c, &code, &qualifier)) return false;
        strokes.emplace_back(code, qualifier);
    }
    for (auto [code, qualifier] : strokes) host::InjectKeyStroke(code, qualifier);
    return true;
}

}  // namespace keymap
