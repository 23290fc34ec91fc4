/*
 * Picks a priority from the button count and, when the screen is unseen, posts a desktop notice,
 * after a log line if a service manager runs the program.
 */
#include "intuition/unseen_requester.h"

#include <cstring>

#include "desktop/desktop_notice.h"
#include "display/display.h"

namespace intui {

// An empty list also counts as an Error, since it takes two buttons to make a question.
desktop::Priority RequesterPriority(const std::vector<std::string>& buttons) {
    return buttons.size() > 1 ? desktop::Priority::Warning : desktop::Priority::Error;
}

void TellOfUnseenRequester(const Screen* screen, desktop::Priority priority, const std::string& announcement,
                           const std::string& title, const std::string& text) {
    if (host::ScreenSeen(screen)) return;
    // The headless display's timer has written the line already.
    if (std::strcmp(host::DisplayBackendName(), "headless") != 0 && desktop::UnderServiceManager())
        desktop::Log(priority, announcement);
    desktop::PostNotice(priority, title, text);
}

}  // namespace intui
