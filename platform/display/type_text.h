// Typing text from the host side (tests, spoolctl): each character
// becomes the key strokes that give it on the default keymap.
#pragma once

#include <string>

namespace host {

// Queues the strokes of every character (input task); false, and nothing
// queued, when a character has no key.
bool TypeText(const std::string& text);

}  // namespace host
