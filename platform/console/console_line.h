// The line a user types into a console window: echo, backspace, Return
// hands the line on; Ctrl-\ gives end of file, Ctrl-C to Ctrl-F break
// signals. It knows nothing of windows; the handler echoes what it says.
#pragma once

#include <string>

#include "platform/types.h"

namespace console {

class LineInput {
public:
    // What one key press gave.
    struct Effect {
        std::string echo;        // to show in the window
        bool endOfFile = false;  // Ctrl-\ was pressed
        ULONG breaks = 0;        // SIGBREAKF_ signals for the reader
    };

    // The characters the keymap gave for the key (none for a release).
    Effect Key(const char* chars, LONG count, UWORD qualifier);

    // Whether finished lines wait for a reader.
    bool HasLine() const { return !ready_.empty(); }
    // Moves up to `length` bytes of the waiting text, no further than the
    // end of its first line, into `buffer`; their number.
    LONG Take(char* buffer, LONG length);

private:
    std::string typed_;  // the line being typed
    std::string ready_;  // finished lines, each with its newline
};

}  // namespace console
