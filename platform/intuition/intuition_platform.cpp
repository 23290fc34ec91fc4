// What the rest of the platform reads of Intuition's state, and the two
// changes of it that the display makes.
#include <algorithm>

#include "intuition/intuition_state.h"

namespace intui {

const std::vector<Screen*>& ScreensFrontToBack() {
    return M().screens;
}

void PutScreenFirst(Screen* screen) {
    auto& list = M().screens;
    if (!list.empty() && list.front() != screen && std::erase(list, screen) > 0) list.insert(list.begin(), screen);
}

Window* ActiveWindow() {
    return M().activeWindow;
}

void CloseAllScreens() {
    while (!M().screens.empty()) {
        Screen* s = M().screens.back();
        while (s->FirstWindow != nullptr) CloseWindow(s->FirstWindow);
        CloseScreen(s);
    }
    M().activeWindow = nullptr;
}

TextFont* ScreenFont(const Screen* screen) {
    return StateOf(screen)->font;
}

DrawInfo* ScreenDrawInfo(const Screen* screen) {
    return &StateOf(screen)->drawInfo;
}

bool ScreenLocked(const Screen* screen) {
    return StateOf(screen)->locks != 0;
}

const UBYTE* ScreenColour(const Screen* screen, UBYTE pen) {
    return StateOf(screen)->palette[pen];
}

}  // namespace intui
