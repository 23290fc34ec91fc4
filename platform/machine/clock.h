// The platform clock's inside: boot, and the hook through which
// timer.device hears that manual time moved.
#pragma once

#include <chrono>

#include "platform/host.h"

namespace host {

void BootClock(const PlatformConfig& config);

// Platform time in microseconds since 1978-01-01.
UQUAD ClockMicros();

// The host steady-clock moment at which the real clock reaches `micros`.
std::chrono::steady_clock::time_point SteadyPointFor(UQUAD micros);

// Called after every AdvanceClock; timer.device completes its due requests.
void SetClockListener(void (*listener)());

}  // namespace host
