// Line editing of a console window.
#include "console/console_line.h"

#include <algorithm>
#include <cstring>

#include "platform/exec.h"
#include "platform/inputevent.h"

namespace console {

namespace {

// Longer lines are cut; the platform's console holds about as much.
constexpr size_t kMaxLine = 1024;

}  // namespace

// Sorts each character into one of the effects and gathers the echo as it goes. Only typed_ can
// still be edited; Return moves it to ready_, where Take finds it.
LineInput::Effect LineInput::Key(const char* chars, LONG count, UWORD qualifier) {
    Effect effect;
    for (LONG i = 0; i < count; ++i) {
        auto c = static_cast<unsigned char>(chars[i]);
        if (c == '\\' && (qualifier & IEQUALIFIER_CONTROL)) {
            effect.endOfFile = true;
        } else if (c == '\r' || c == '\n') {
            ready_ += typed_ + "\n";
            typed_.clear();
            effect.echo += "\n";
        } else if (c == '\b') {
            if (!typed_.empty()) {
                typed_.pop_back();
                // Step left, overwrite with a space, step left again: the grid's backspace only
                // moves the cursor.
                effect.echo += "\b \b";
            }
        } else if (c >= 0x03 && c <= 0x06) {
            // The four break signals are neighbouring bits, so 0x05 (Ctrl-E) shifts
            // SIGBREAKF_CTRL_C by two.
            effect.breaks |= SIGBREAKF_CTRL_C << (c - 0x03);
        } else if (c >= 0x20 && c != 0x7F && c != 0x9B && typed_.size() < kMaxLine) {
            // What is stored is also echoed, and what is refused is not. 0x9B is kept out because
            // its echo would start a control sequence in the grid.
            typed_.push_back(static_cast<char>(c));
            effect.echo.push_back(static_cast<char>(c));
        }
    }
    return effect;
}

LONG LineInput::Take(char* buffer, LONG length) {
    size_t end = ready_.find('\n');
    // A read shorter than the line leaves the rest: "abc\n" with length 2 gives "ab", then "c\n".
    // `length` must not be negative, as the cast would make it huge; the handler answers such
    // reads itself.
    size_t count = std::min(end == std::string::npos ? ready_.size() : end + 1, static_cast<size_t>(length));
    std::memcpy(buffer, ready_.data(), count);
    ready_.erase(0, count);
    return static_cast<LONG>(count);
}

}  // namespace console
