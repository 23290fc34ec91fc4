// The window list; see bridge_windows.h.
#include "host/bridge_windows.h"

#include "graphics/gfx.h"
#include "intuition/intuition_state.h"

namespace bridge {

bool ServeWindows(const std::vector<std::string>& fields, bool* ok, std::string* text) {
    if (fields[0] != "windows" || fields.size() != 1) return false;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    text->clear();
    for (Screen* screen : intui::M().screens) {
        for (Window* window : intui::WindowsFrontToBack(screen)) {
            if (window->Flags & WFLG_BACKDROP) continue;  // the screen's own background, such as the Workbench's
            if (!text->empty()) *text += "\\n";
            *text += window->Title ? window->Title : "";
            if (window == intui::M().activeWindow) *text += " [active]";
        }
    }
    *ok = true;
    return true;
}

}  // namespace bridge
