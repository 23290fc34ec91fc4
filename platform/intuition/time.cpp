// Intuition's time: the current time of day as the platform's local time,
// and the double-click rule.
#include <ctime>

#include "display/display.h"
#include "intuition/intuition_state.h"

namespace intui {

// The platform clock counts UTC; Intuition's time is local.
void CurrentTime(ULONG* seconds, ULONG* micros) {
    PlatformTime now = ClockNow();
    time_t host = time(nullptr);
    struct tm local;
    localtime_r(&host, &local);
    if (seconds != nullptr) *seconds = now.seconds + static_cast<ULONG>(static_cast<LONG>(local.tm_gmtoff));
    if (micros != nullptr) *micros = now.micros;
}

bool DoubleClick(ULONG sSeconds, ULONG sMicros, ULONG cSeconds, ULONG cMicros) {
    UQUAD start = static_cast<UQUAD>(sSeconds) * 1000000 + sMicros;
    UQUAD now = static_cast<UQUAD>(cSeconds) * 1000000 + cMicros;
    if (now < start) return false;
    return now - start <= host::CurrentDisplayConfig().doubleClickMicros;
}

}  // namespace intui
