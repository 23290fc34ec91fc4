/*
 * Turns a string into key strokes in two passes, so that a character without a key is found before
 * the first stroke is injected.
 */
#include "display/type_text.h"

#include <utility>
#include <vector>

#include "display/display_control.h"
#include "keymap/type_text.h"

namespace host {

bool TypeText(const std::string& text) {
    std::vector<std::pair<UWORD, UWORD>> strokes;
    for (char c : text) {
        UWORD code, qualifier;
        if (!keymap::KeyForChar(c, &code, &qualifier)) return false;
        strokes.emplace_back(code, qualifier);
    }
    // Empty text injects nothing and still succeeds.
    for (auto [code, qualifier] : strokes) InjectKeyStroke(code, qualifier);
    return true;
}

}  // namespace host
