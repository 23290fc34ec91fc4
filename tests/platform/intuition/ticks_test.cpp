// Intuition's ticks on the headless display: ten a second of platform
// time to the active window that asks for them.
#include "display/display_control.h"
#include "support/display_fixture.h"
#include "support/eventually.h"

namespace {

using Ticks = DisplayTest;

// The ticks now at the window's port, left there unreplied.
size_t WaitingTicks(Window* w) {
    host::WaitInputIdle();
    size_t n = 0;
    IExec->Forbid();
    for (Node* node = w->UserPort->mp_MsgList.lh_Head; node->ln_Succ; node = node->ln_Succ) {
        if (reinterpret_cast<IntuiMessage*>(node)->Class == IDCMP_INTUITICKS) ++n;
    }
    IExec->Permit();
    return n;
}

TEST_F(Ticks, FollowPlatformTime) {
    Window* w = OpenTestWindow(10, 10, 200, 100, WFLG_ACTIVATE, IDCMP_INTUITICKS);
    ASSERT_NE(w, nullptr);
    Drain(w);
    AdvanceClock(0, 100000);
    ASSERT_TRUE(Eventually([&] { return WaitingTicks(w) == 1; }));
    EXPECT_EQ(Classes(Drain(w)), std::vector<ULONG>{IDCMP_INTUITICKS});
    AdvanceClock(0, 100000);
    ASSERT_TRUE(Eventually([&] { return WaitingTicks(w) == 1; }));
    IIntuition->CloseWindow(w);
}

TEST_F(Ticks, AWindowBlockedAfterItsTickCameBackIsFine) {
    Window* w = OpenTestWindow(10, 10, 200, 100, WFLG_ACTIVATE, IDCMP_INTUITICKS);
    ASSERT_NE(w, nullptr);
    AdvanceClock(0, 100000);
    ASSERT_TRUE(Eventually([&] { return WaitingTicks(w) == 1; }));
    Drain(w);                // replied; the input task frees it when it next serves
    host::InjectMove(5, 5);  // which it does now
    host::WaitInputIdle();
    Requester block;
    IIntuition->InitRequester(&block);
    EXPECT_TRUE(IIntuition->Request(&block, w));  // forgets the window's input without the freed tick
    IIntuition->EndRequest(&block, w);
    IIntuition->CloseWindow(w);
}

// The ticks are queued here, not by the backend's thread, so that the
// test sees each one's fate at once.
void QueueTick() {
    InputEvent tick{};
    tick.ie_Class = IECLASS_TIMER;
    host::QueueInputEvent(tick);
    host::WaitInputIdle();
}

TEST_F(Ticks, PauseWhileTheInputIsStillAndComeAgainWithInput) {
    Window* w = OpenTestWindow(10, 10, 200, 100, WFLG_ACTIVATE, IDCMP_INTUITICKS);
    ASSERT_NE(w, nullptr);
    AdvanceClock(11, 0);  // more than ten seconds without input
    host::WaitInputIdle();
    Drain(w);
    QueueTick();
    EXPECT_EQ(WaitingTicks(w), 0u);
    host::InjectButton(5, 5, IECODE_LBUTTON, IEQUALIFIER_LEFTBUTTON);
    AdvanceClock(11, 0);  // still, but the button is held
    QueueTick();
    EXPECT_EQ(WaitingTicks(w), 1u);
    host::InjectButton(5, 5, IECODE_LBUTTON | IECODE_UP_PREFIX);
    AdvanceClock(11, 0);
    // The ticks of the held button go, also one that the backend's ticker
    // brought late for the clock's last move: any later one finds the
    // input still.
    Drain(w);
    QueueTick();
    EXPECT_EQ(WaitingTicks(w), 0u);
    host::InjectMove(6, 6);  // input again
    QueueTick();
    EXPECT_EQ(WaitingTicks(w), 1u);
    IIntuition->CloseWindow(w);
}

}  // namespace
