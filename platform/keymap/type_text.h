// Typing text from the host side (tests, spoolctl): each character
// becomes the key strokes that give it on the default keymap.
#pragma once

#include <string>

#include "platform/types.h"

namespace keymap {

// The raw code and qualifier that give the character; false when no key does.
bool KeyForChar(char c, UWORD* code, UWORD* qualifier);
// Queues the strokes of every character (input task); false, and nothing
// queued, when a character has no key.
bool TypeText(const std::string& text);

}  // namespace keymap
