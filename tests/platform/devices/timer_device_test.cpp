// timer.device on the manual clock: requests complete in deadline order,
// once, when the clock reaches them; abort and restart; system time.
#include <vector>

#include "platform/timer.h"
#include "support/booted_platform.h"

namespace {

// Three requests share one reply port and one open of the device. Only requests_[0] goes through
// OpenDevice and CloseDevice; the other two borrow its device and unit.
class TimerDevice : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        port_ = IExec->CreateMsgPort();
        for (auto*& request : requests_) {
            request = reinterpret_cast<TimeRequest*>(IExec->CreateIORequest(port_, sizeof(TimeRequest)));
            ASSERT_NE(request, nullptr);
        }
        ASSERT_EQ(IExec->OpenDevice(TIMERNAME, UNIT_VBLANK, &requests_[0]->tr_node, 0), 0);
        // OpenDevice fills in io_Device and io_Unit of the request it is given. Copying both lets
        // requests 1 and 2 be sent without an open of their own.
        for (auto* request : requests_) {
            request->tr_node.io_Device = requests_[0]->tr_node.io_Device;
            request->tr_node.io_Unit = requests_[0]->tr_node.io_Unit;
        }
    }

    void TearDown() override {
        for (auto* request : requests_) {
            // A request still running is aborted and then waited for, so the device has given it
            // back before its memory goes.
            if (!IExec->CheckIO(&request->tr_node)) {
                IExec->AbortIO(&request->tr_node);
                IExec->WaitIO(&request->tr_node);
            }
        }
        // The close needs requests_[0], and the requests name port_ as their reply port, so the
        // order is device, requests, port.
        IExec->CloseDevice(&requests_[0]->tr_node);
        for (auto* request : requests_) IExec->DeleteIORequest(&request->tr_node);
        IExec->DeleteMsgPort(port_);
        BootedPlatform::TearDown();
    }

    // Sends without waiting, and the reply arrives at port_ later. A request must be back from its
    // last use before it is started again, since its command and time are overwritten here.
    void Start(int i, ULONG seconds, ULONG micros = 0) {
        requests_[i]->tr_node.io_Command = TR_ADDREQUEST;
        requests_[i]->tr_time.tv_secs = seconds;
        requests_[i]->tr_time.tv_micro = micros;
        IExec->SendIO(&requests_[i]->tr_node);
    }

    // Takes every waiting reply off the port and returns the request indexes in order of arrival.
    // Each call therefore shows only what came since the last one, and a reply already taken by
    // WaitIO or DoIO does not appear.
    std::vector<int> Replies() {
        std::vector<int> order;
        while (Message* m = IExec->GetMsg(port_)) {
            for (int i = 0; i < 3; ++i) {
                if (m == &requests_[i]->tr_node.io_Message) order.push_back(i);
            }
        }
        return order;
    }

    MsgPort* port_ = nullptr;
    TimeRequest* requests_[3] = {};
};

TEST_F(TimerDevice, CompletesInDeadlineOrderWhenTheClockGetsThere) {
    Start(0, 30);
    Start(1, 3);
    Start(2, 3);  // same deadline as 1: after it
    // This stops at 2.999999 s, one microsecond before the deadline of requests 1 and 2; the next
    // step lands on 3 s exactly.
    AdvanceClock(2, 999999);
    EXPECT_TRUE(Replies().empty());
    AdvanceClock(0, 1);
    EXPECT_EQ(Replies(), (std::vector<int>{1, 2}));
    // The clock is now at 3 + 26 = 29 s, one second short of request 0.
    AdvanceClock(26, 0);
    EXPECT_TRUE(Replies().empty());
    AdvanceClock(100, 0);  // far past: replied once, not again
    EXPECT_EQ(Replies(), (std::vector<int>{0}));
    AdvanceClock(100, 0);
    EXPECT_TRUE(Replies().empty());
    EXPECT_EQ(requests_[0]->tr_node.io_Error, 0);
}

TEST_F(TimerDevice, AbortRepliesOnceAndRestartTakesTheNewTime) {
    Start(0, 10);
    IExec->AbortIO(&requests_[0]->tr_node);
    // WaitIO takes the aborted reply off the port, so the empty list after 20 s, well past the old
    // 10 s deadline, proves there was no second reply.
    EXPECT_EQ(IExec->WaitIO(&requests_[0]->tr_node), IOERR_ABORTED);
    AdvanceClock(20, 0);
    EXPECT_TRUE(Replies().empty());

    // Restart: abort the running request, wait for it, send it again.
    Start(1, 5);
    AdvanceClock(4, 0);
    IExec->AbortIO(&requests_[1]->tr_node);
    IExec->WaitIO(&requests_[1]->tr_node);
    // The clock stands at 24 s, so the new deadline is 29 s where the aborted one was 25 s.
    // Advancing to 28 s passes the old deadline without a reply, and one more second brings it.
    Start(1, 5);
    AdvanceClock(4, 0);
    EXPECT_TRUE(Replies().empty());
    AdvanceClock(1, 0);
    EXPECT_EQ(Replies(), (std::vector<int>{1}));
    EXPECT_EQ(requests_[1]->tr_node.io_Error, 0);
}

TEST_F(TimerDevice, ZeroTimeCompletesAtOnce) {
    requests_[0]->tr_node.io_Command = TR_ADDREQUEST;
    requests_[0]->tr_time = {0, 0};
    // Nobody moves the manual clock here, so DoIO can return only if a zero time needs no advance.
    // It also collects its own reply, which leaves request 1 alone for Replies.
    EXPECT_EQ(IExec->DoIO(&requests_[0]->tr_node), 0);
    Start(1, 0);
    EXPECT_EQ(Replies(), (std::vector<int>{1}));
}

TEST_F(TimerDevice, SystemTimeFollowsThePlatformClock) {
    requests_[0]->tr_node.io_Command = TR_GETSYSTIME;
    ASSERT_EQ(IExec->DoIO(&requests_[0]->tr_node), 0);
    // Copied out because the second DoIO writes the new time into the same request.
    TimeVal before = requests_[0]->tr_time;
    PlatformTime now = ClockNow();
    EXPECT_EQ(before.tv_secs, now.seconds);
    AdvanceClock(90, 250000);
    ASSERT_EQ(IExec->DoIO(&requests_[0]->tr_node), 0);
    // Widened before multiplying, as seconds times 1000000 outgrows 32 bits after 4294 seconds.
    // The advance of 90 s and 250000 µs must show as 90250000.
    UQUAD a = UQUAD(before.tv_secs) * 1000000 + before.tv_micro;
    UQUAD b = UQUAD(requests_[0]->tr_time.tv_secs) * 1000000 + requests_[0]->tr_time.tv_micro;
    EXPECT_EQ(b - a, 90250000u);
}

TEST_F(TimerDevice, UnknownUnitsAndCommandsFail) {
    TimeRequest* other = reinterpret_cast<TimeRequest*>(IExec->CreateIORequest(port_, sizeof(TimeRequest)));
    // A separate request takes the failing open, so requests_[0] keeps the open device that
    // TearDown closes. This one was never opened and is only deleted.
    EXPECT_EQ(IExec->OpenDevice(TIMERNAME, 17, &other->tr_node, 0), IOERR_OPENFAIL);
    requests_[0]->tr_node.io_Command = CMD_WRITE;
    EXPECT_EQ(IExec->DoIO(&requests_[0]->tr_node), IOERR_NOCMD);
    IExec->DeleteIORequest(&other->tr_node);
}

// A waiting task is woken by the clock: Wait on the port returns after the
// test advances time from another task.
TEST_F(TimerDevice, WakesAWaitingTask) {
    Start(0, 30);
    // The qualified name is needed because the fixture's own Start hides the one in the base
    // class. The timer request is sent first, so a single advance of 30 s reaches its deadline.
    ASSERT_NE(BootedPlatform::Start("advancer", [] { AdvanceClock(30, 0); }), nullptr);
    // WaitPort leaves the message on the port, where Replies then finds it.
    IExec->WaitPort(port_);
    EXPECT_EQ(Replies(), (std::vector<int>{0}));
    while (IExec->FindTask("advancer")) ClockDelay(1000);
}

}  // namespace
