// The window list; see bridge_windows.h.
#include "host/bridge_windows.h"

#include "graphics/gfx.h"
#include "host/protocol/bridge_protocol.h"
#include "intuition/intuition_platform.h"

namespace bridge {

bool ServeWindows(const std::vector<std::string>& fields, bool* ok, std::string* text) {
    if (fields[0] != "windows" || fields.size() != 1) return false;
    // Held over both loops, so the screens, their windows and the active window are read under one
    // lock.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    std::vector<std::string> lines;
    for (Screen* screen : intui::ScreensFrontToBack()) {
        for (Window* window : intui::WindowsFrontToBack(screen)) {
            if (window->Flags & WFLG_BACKDROP) continue;  // the screen's own background, such as the Workbench's
            // A window may have no title, and a std::string cannot be built from a null pointer;
            // such a window gives an empty title, with " [active]" still added if it applies.
            lines.push_back(std::string(window->Title ? window->Title : "") +
                            (window == intui::ActiveWindow() ? " [active]" : ""));
        }
    }
    *text = JoinLines(lines);
    *ok = true;
    return true;
}

}  // namespace bridge
