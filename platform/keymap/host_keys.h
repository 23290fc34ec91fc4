// The characters of the host's keyboard. The display's key presses carry
// what the host's text input made of them, in the host's layout, with its
// dead keys and compose: so a key types the character printed on it, as
// the machine's keymap would with a keymap of that layout. Command keys
// (with Control or Amiga held) and raw key codes stay those of the default
// keymap, by position.
//
// Note: on the platform a raw key event's ie_EventAddress points to the
// keys pressed before it, for the keymap's dead keys; here it carries the
// host's characters instead, and nothing reads the keys before.
#pragma once

#include <string_view>

#include "platform/inputevent.h"

namespace keymap {

// The most characters one key press carries.
inline constexpr size_t kMaxHostChars = 7;

// Marks a key press as the host's: `latin1` (at most kMaxHostChars, more
// are dropped) is what it types; none for a key that typed nothing (a
// dead key, or the first keys of a compose sequence).
void AttachHostChars(InputEvent* event, std::string_view latin1);

// The characters of a key press into buffer, as MapDefault counts them:
// the host's when it carries them and no command qualifier is held, else
// the default keymap's.
LONG MapKey(const InputEvent* event, STRPTR buffer, LONG length);
// The same for a key known by its code, qualifier and the event's address
// (an IntuiMessage's Code, Qualifier and IAddress).
LONG MapKey(UWORD code, UWORD qualifier, APTR address, STRPTR buffer, LONG length);

}  // namespace keymap
