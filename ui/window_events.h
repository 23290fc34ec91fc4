// The main window's input: its IDCMP messages, keys and menu picks, and
// the iconify gadget's action.
#pragma once

#include "platform/types.h"

// Serves every message waiting at the open window's port; returns at once
// when an action closed the window.
void HandleWindowEvents();

// One key event of the window (IDCMP_RAWKEY's code and qualifier): the
// cursor keys and the wheel move the selection, Del removes, Help shows
// the manual, Tab and Shift-Tab move the keyboard focus, Ctrl-C quits,
// Esc closes the window, and the buttons' letters and Return work the
// buttons (see button_keys.h).
void HandleRawKey(UWORD code, UWORD qualifier);

// The iconify gadget's action: the window closes and the AppIcon stands
// for it.
void IconifyWindow();
