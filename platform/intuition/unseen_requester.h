// A requester that nobody can see (the headless display, or a screen
// whose host window is hidden or minimised) is told where the user may
// notice it: as a desktop notification and, under a service manager, as
// a line of the journal. Its kind sets the priority: a question waits
// for a decision (a warning); a requester with one button reports what
// went wrong (an error), as the machine's programs use them for their
// failures.
#pragma once

#include <string>
#include <vector>

#include "desktop/service_log.h"
#include "platform/intuition.h"

namespace intui {

desktop::Priority RequesterPriority(const std::vector<std::string>& buttons);

// Tells of the requester on `screen` unless the user can see that screen;
// `announcement` is its line for the journal. Never waits.
void TellOfUnseenRequester(const Screen* screen, desktop::Priority priority, const std::string& announcement,
                           const std::string& title, const std::string& text);

}  // namespace intui
