// The iconify button in the window's title bar: the system's title bar
// image on a standard button when "images/titlebar.image" opens, else a
// private button class that draws its own image. It exists only with the
// window.
#pragma once

#include "platform/intuition.h"

// Made before the window opens, when ICONIFYGADGET is on; NULL when there
// is none (which is no error). iconify_button.cpp, main task only.
extern struct Gadget* iconifyGadget;

// Makes the button for the screen of `drawInfo` into iconifyGadget.
void CreateIconifyButton(struct DrawInfo* drawInfo);
// Disposes the button and its image, frees the private class and closes
// the image library; safe when there is none.
void FreeIconifyButton();

// The private class's dispatcher, reachable for the tests of its input.
uintptr_t IconifyButtonDispatch(struct Hook* hook, APTR object, APTR message);
