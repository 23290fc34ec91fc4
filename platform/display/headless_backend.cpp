// The headless backend: nothing is shown; pictures are taken on request
// (display_control.h) and requesters are answered by their policy.
// Intuition's ticks come from a thread of the backend, ten a second of
// platform time, so that on the manual clock they follow the time a test
// moves on.
//
// Note: the ticks come at most once per tenth of a second of platform
// time; a clock moved on by seconds at once gives one tick, not many.
#include <atomic>
#include <chrono>
#include <thread>

#include "display/display_backend.h"
#include "display/display_control.h"
#include "machine/clock.h"

namespace host {

namespace {

constexpr UQUAD kTickMicros = 100000;
constexpr auto kPoll = std::chrono::milliseconds(5);  // how soon moved manual time is seen

class HeadlessBackend : public DisplayBackend {
public:
    // The first tick is due a tenth of a second after the backend is made,
    // not after its thread first runs: on a loaded host the thread may
    // start after a test has moved the manual clock on, and would then
    // wait for a tick that time never brings.
    HeadlessBackend() : next_(ClockMicros() + kTickMicros), ticker_([this] { Tick(); }) {}
    ~HeadlessBackend() override {
        stop_ = true;
        ticker_.join();
    }
    const char* Name() const override { return "headless"; }

private:
    void Tick() {
        UQUAD next = next_;
        while (!stop_) {
            UQUAD now = ClockMicros();
            if (now >= next) {
                InputEvent tick{};
                tick.ie_Class = IECLASS_TIMER;
                QueueInputEvent(tick);
                next = now + kTickMicros;
            }
            std::this_thread::sleep_for(kPoll);
        }
    }

    std::atomic<bool> stop_{false};
    const UQUAD next_;    // the first tick's time
    std::thread ticker_;  // last: starts once the rest is there
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace host
