// The headless backend: nothing is shown; pictures are taken on request
// (display_control.h) and requesters are answered by their policy.
// Intuition's ticks come from a thread of the backend, ten a second of
// platform time, so that on the manual clock they follow the time a test
// moves on.
//
// Note: the ticks come at most once per tenth of a second of platform
// time; a clock moved on by seconds at once gives one tick, not many. After
// a spell without input (display.cpp) the first tick may come a second late.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "display/display_backend.h"
#include "display/display_control.h"
#include "machine/clock.h"

namespace host {

namespace {

constexpr UQUAD kTickMicros = 100000;
constexpr auto kPoll = std::chrono::milliseconds(5);  // how soon moved manual time is seen
constexpr auto kStillPoll = std::chrono::seconds(1);  // how soon ticks come again after a still spell

class HeadlessBackend : public DisplayBackend {
public:
    // The first tick is due a tenth of a second after the backend is made,
    // not after its thread first runs: on a loaded host the thread may
    // start after a test has moved the manual clock on, and would then
    // wait for a tick that time never brings.
    HeadlessBackend() : next_(ClockMicros() + kTickMicros), ticker_([this] { Tick(); }) {}
    ~HeadlessBackend() override {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        ticker_.join();
    }
    const char* Name() const override { return "headless"; }

private:
    void Tick() {
        UQUAD next = next_;
        std::unique_lock<std::mutex> hold(mutex_);
        while (!stop_) {
            UQUAD now = ClockMicros();
            if (now >= next) {
                hold.unlock();
                InputEvent tick{};
                tick.ie_Class = IECLASS_TIMER;
                QueueInputEvent(tick);
                hold.lock();
                next = now + kTickMicros;
                continue;
            }
            // Real time is slept through to the next tick, or for a second
            // while no ticks are wanted; manual time moves only when a test
            // moves it, so it is looked at now and then.
            if (ClockIsManual())
                wake_.wait_for(hold, kPoll);
            else if (!TicksWanted())
                wake_.wait_for(hold, kStillPoll);
            else
                wake_.wait_until(hold, SteadyPointFor(next));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;   // under mutex_
    const UQUAD next_;    // the first tick's time
    std::thread ticker_;  // last: starts once the rest is there
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace host
