// The one platform clock. Real time is the host's wall time at boot plus
// the host's steady time since, so platform time never runs backwards when
// the host's wall clock is set. Manual time moves only by AdvanceClock (or
// a ClockDelay on it).
#include "machine/clock.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace host {

namespace {

// Seconds from 1970-01-01 to 1978-01-01.
constexpr UQUAD platformEpoch = 252460800ULL;

std::atomic<bool> manual{false};
std::atomic<UQUAD> manualMicros{0};
UQUAD bootMicros = 0;
std::chrono::steady_clock::time_point bootSteady;
std::atomic<void (*)()> clockListener{nullptr};

UQUAD HostWallMicros() {
    auto sinceUnix =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    return static_cast<UQUAD>(sinceUnix.count()) - platformEpoch * 1000000ULL;
}

}  // namespace

void BootClock(const PlatformConfig& config) {
    manual = config.manualClock;
    bootSteady = std::chrono::steady_clock::now();
    bootMicros = HostWallMicros();
    if (config.manualClock && config.clockStartSeconds) bootMicros = UQUAD(config.clockStartSeconds) * 1000000ULL;
    manualMicros = bootMicros;
    clockListener = nullptr;
}

UQUAD ClockMicros() {
    if (manual) return manualMicros;
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - bootSteady);
    return bootMicros + static_cast<UQUAD>(elapsed.count());
}

std::chrono::steady_clock::time_point SteadyPointFor(UQUAD micros) {
    if (micros <= bootMicros) return bootSteady;
    return bootSteady + std::chrono::microseconds(micros - bootMicros);
}

void SetClockListener(void (*listener)()) {
    clockListener = listener;
}

}  // namespace host

PlatformTime ClockNow() {
    UQUAD micros = host::ClockMicros();
    return {static_cast<ULONG>(micros / 1000000ULL), static_cast<ULONG>(micros % 1000000ULL)};
}

BOOL ClockIsManual() {
    return host::manual ? TRUE : FALSE;
}

void AdvanceClock(ULONG seconds, ULONG micros) {
    if (!host::manual) return;
    host::manualMicros += UQUAD(seconds) * 1000000ULL + micros;
    if (auto listener = host::clockListener.load()) listener();
}

void ClockDelay(UQUAD micros) {
    if (!host::manual) {
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
        return;
    }
    AdvanceClock(static_cast<ULONG>(micros / 1000000ULL), static_cast<ULONG>(micros % 1000000ULL));
    // The moment grows with the time waited, so that a task that waits
    // half a second for another to let go of something gives it a few
    // milliseconds of a loaded host, not one.
    std::this_thread::sleep_for(std::chrono::microseconds(std::clamp<UQUAD>(micros / 100, 1000, 10000)));
}
