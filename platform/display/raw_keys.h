// The platform's raw key codes for host keys: by position on the keyboard
// (SDL scancodes are positional), so that letters keep their place
// whatever the host's layout.
#pragma once

#include "platform/types.h"

namespace host {

// -1 for keys the platform has no code for. Note: hosts seldom have a
// Help key, so F1 gives Help (0x5F) as well; F2 to F10 keep their codes.
LONG RawKeyFromScancode(int scancode);

}  // namespace host
