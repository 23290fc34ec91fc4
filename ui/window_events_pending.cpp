// Placeholder until the window's events are built: no key holds a button
// down yet, and the iconify button's action is the whole of the window
// events so far. The window events' own source replaces this file.
#include "ui/app_icon.h"
#include "ui/main_window.h"
#include "ui/window_events.h"

struct Gadget* heldGadget = nullptr;

void IconifyWindow() {
    CloseMainWindow();
    windowIconified = TRUE;
    UpdateAppIcon();
}
