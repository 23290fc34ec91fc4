// Intuition's menus: the strip of the active window shown on its screen's
// title bar while the right mouse button is held, picks reported with
// IDCMP_MENUPICK and chained through NextSelect, and command keys with the
// Amiga key. The records are laid out by GadTools' LayoutMenusA (or by the
// program); Intuition only draws and tracks them.
#pragma once

#include <string>
#include <vector>

#include "platform/intuition.h"

namespace intui {

// Called by the input handler with the display lock held. True when the
// event belonged to the menus and must go no further.
bool MenuMouseEvent(InputEvent* ie, LONG screenX, LONG screenY);
bool MenuKeyEvent(InputEvent* ie);
// The window closes or loses its strip: menus shown for it go away.
void EndMenusOf(Window* window);
// Whether menus are shown now (tests and pictures).
bool MenusShown();
// For the host side (tests, spoolctl): picks the item of the window's
// strip with that menu title and item label as its command key would,
// check marks and IDCMP_MENUPICK included; false when there is no such
// enabled item.
bool ChooseMenuItem(Window* window, const char* menuTitle, const char* itemLabel);
// For the host side too, what there is to choose: the labels of the
// enabled text items of the enabled menus titled `menuTitle`, or, with
// NULL, the titles of the enabled menus; in strip order.
std::vector<std::string> EnabledMenuLabels(Window* window, const char* menuTitle);

BOOL SetMenuStripMethod(IntuitionIFace*, Window* window, Menu* menu);
void ClearMenuStripMethod(IntuitionIFace*, Window* window);
BOOL ResetMenuStripMethod(IntuitionIFace*, Window* window, Menu* menu);
MenuItem* ItemAddressMethod(IntuitionIFace*, const Menu* strip, ULONG number);
void OnMenuMethod(IntuitionIFace*, Window* window, ULONG number);
void OffMenuMethod(IntuitionIFace*, Window* window, ULONG number);

// The item with that number, or NULL (no interface needed).
MenuItem* ItemAddress(const Menu* strip, ULONG number);

}  // namespace intui
