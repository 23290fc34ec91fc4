// On the headless display nobody sees a modal dialog: it says on the
// host's standard error that it is open, and after the time the display
// configuration gives (requester_timeout) it takes its default answer, as
// tests and scripts expect. The timer runs on the platform clock.
#pragma once

#include <string>

#include "desktop/service_log.h"
#include "platform/exec.h"
#include "platform/timer.h"

namespace intui {

class HeadlessTimer {
public:
    HeadlessTimer() = default;
    HeadlessTimer(const HeadlessTimer&) = delete;
    HeadlessTimer& operator=(const HeadlessTimer&) = delete;
    ~HeadlessTimer();

    // On the headless display: prints `announcement` (with `priority` for
    // a service manager) and starts the timer (false when it cannot).
    // Elsewhere does nothing.
    bool Start(const std::string& announcement, desktop::Priority priority = desktop::Priority::Notice);
    // The signal to wait for beside the dialog's own (0 without a timer).
    ULONG Signal() const;
    bool Expired() const;

private:
    MsgPort* port_ = nullptr;
    TimeRequest* request_ = nullptr;
};

}  // namespace intui
