// Buttons worked from the keyboard, in the main window and in the input
// window alike: a key press draws its button pressed, the release fires
// it, and any other key, Shift or a repeat in between cancels it.
//
// Design notes. A window's keys are Idle (*held NULL) or Holding (*held
// is the button drawn pressed). A press of a key with a target moves
// Idle -> Holding; its release moves Holding -> Idle and fires the
// target; a Shift key, or a key with another target or none, moves
// Holding -> Idle with the button drawn released and nothing fired.
#pragma once

#include "platform/intuition.h"

// Draws `gadget`'s own imagery pressed or released (nothing when it has
// none), in `window`.
void DrawButtonState(struct Window* window, struct Gadget* gadget, BOOL pressed);

// The character of a key event for the button keys, or 0 when the event
// is no such key: a repeat, a Shift key held (which also lets go of a
// held button), or a key that gives no character. Letters come in lower
// case.
char ButtonKeyCharacter(struct Window* window, struct Gadget** held, UWORD code, UWORD qualifier);

// The key of `code` has `target` (NULL: none): pressed, the target is
// drawn pressed and held; released while held, it is drawn released and
// `fire` is called with it and the key's character. A held button of
// another key is let go. Disabled targets do nothing.
void PressOrReleaseButton(struct Window* window, struct Gadget** held, struct Gadget* target, UWORD code, char key,
                          void (*fire)(struct Gadget* target, char key));
