// Desktop notifications: the freedesktop notification service
// (org.freedesktop.Notifications on the user's session bus) shows what
// the machine wants the user to see while none of its screens can be
// seen. Posting never waits: a thread of its own talks to the bus, one
// notice after the other, each call bounded by a short timeout. Without a
// session bus or a notification service the notices are dropped.
#pragma once

#include <string>

#include "desktop/service_log.h"

namespace desktop {

// Any task or thread. `title` and `text` are the machine's (Latin-1);
// the urgency follows the priority: an error is critical, a warning
// normal, a notice low. Notices beyond a few waiting ones are dropped.
void PostNotice(Priority priority, const std::string& title, const std::string& text);
// Drops the waiting notices and ends the thread once its call is over;
// at the machine's shutdown. The next notice starts it again.
void StopNotices();

}  // namespace desktop
