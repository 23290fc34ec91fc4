// keymap.library: turning raw key events into characters with a keymap.
// Reached through IKeymap.
#pragma once

#include "platform/exec.h"
#include "platform/inputevent.h"

// Note: the platform's KeyMap record holds the translation tables; the
// stand-in has one built-in keymap (US), so the record is only a handle.
struct KeyMap {
    CONST_STRPTR km_Name;
};

struct KeymapIFace {
    PLATFORM_INTERFACE_HEADER(KeymapIFace)

    // The characters of an IECLASS_RAWKEY event (its code and qualifiers)
    // in `buffer`; returns how many, or -1 when the buffer is too small.
    // A NULL keymap means the system's default. Key releases give none.
    PLATFORM_METHOD(KeymapIFace, WORD, MapRawKey, const struct InputEvent* event, STRPTR buffer, LONG length,
                    const struct KeyMap* keyMap)
    PLATFORM_METHOD(KeymapIFace, struct KeyMap*, AskKeyMapDefault)
};
