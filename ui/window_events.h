// The main window's input: its IDCMP messages, keys and menu picks, and
// the iconify gadget's action.
#pragma once

// Serves every message waiting at the open window's port; returns at once
// when an action closed the window.
void HandleWindowEvents();

// The iconify gadget's action: the window closes and the AppIcon stands
// for it.
void IconifyWindow();
