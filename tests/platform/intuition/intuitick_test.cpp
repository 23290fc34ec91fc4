// IDCMP_INTUITICKS: one tick at a time to the active window, and a window
// that closes after its tick was replied and freed.
#include "display/display_control.h"
#include "support/display_fixture.h"

namespace {

using IntuiTicks = DisplayTest;

void Tick() {
    InputEvent tick{};
    tick.ie_Class = IECLASS_TIMER;
    host::QueueInputEvent(tick);
    host::WaitInputIdle();
}

TEST_F(IntuiTicks, OneAtATimeAndAWindowClosesAfterItsTickWasFreed) {
    Window* w = OpenTestWindow(20, 30, 200, 100, WFLG_ACTIVATE, IDCMP_INTUITICKS);
    ASSERT_NE(w, nullptr);
    Tick();
    Tick();  // the first is not replied yet: no second one
    EXPECT_EQ(Classes(Drain(w)), std::vector<ULONG>{IDCMP_INTUITICKS});
    Tick();  // the reply is collected and the message freed; the next comes
    EXPECT_EQ(Classes(Drain(w)), std::vector<ULONG>{IDCMP_INTUITICKS});
    host::InjectKey(0x20, 0, false);  // no tick, but that reply is collected and freed too
    host::WaitInputIdle();
    IIntuition->CloseWindow(w);  // must not look at the freed tick
}

}  // namespace
