// Tasks and signals: finding tasks, priorities, user data, signal
// allocation and the break signals every task owns.
#include <atomic>

#include "support/booted_platform.h"

namespace {

class TasksAndSignals : public BootedPlatform {};

TEST_F(TasksAndSignals, FindTaskBySelfAndExactName) {
    Task* me = IExec->FindTask(nullptr);
    ASSERT_NE(me, nullptr);
    EXPECT_STREQ(me->tc_Node.ln_Name, "test");
    EXPECT_EQ(me->tc_Node.ln_Type, NT_PROCESS);
    EXPECT_EQ(IExec->FindTask("test"), me);
    // Neither a different case nor a mere prefix of the name is a match.
    EXPECT_EQ(IExec->FindTask("Test"), nullptr);
    EXPECT_EQ(IExec->FindTask("tes"), nullptr);

    std::atomic<bool> release{false};
    Task* worker = Start("worker", [&] {
        while (!release) IExec->Wait(SIGBREAKF_CTRL_C);
    });
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(IExec->FindTask("worker"), worker);
    EXPECT_EQ(worker->tc_Node.ln_Type, NT_TASK);
    // The flag is set before the signal. The other way round, the worker could wake, still see
    // false and wait for a signal that never comes again.
    release = true;
    IExec->Signal(worker, SIGBREAKF_CTRL_C);
    while (IExec->FindTask("worker")) ClockDelay(1000);
}

TEST_F(TasksAndSignals, SetTaskPriReturnsTheOldPriority) {
    Task* me = IExec->FindTask(nullptr);
    // The test task starts at priority 0, and each call returns the value that the call before it
    // had set.
    EXPECT_EQ(IExec->SetTaskPri(me, 5), 0);
    EXPECT_EQ(IExec->SetTaskPri(me, -3), 5);
    EXPECT_EQ(me->tc_Node.ln_Pri, -3);
}

TEST_F(TasksAndSignals, UserDataIsTheTasksOwn) {
    int value = 7;
    std::atomic<Task*> self{nullptr};
    // Holds the worker back until its user data is set, since it is already running when Start
    // returns or may start at any moment.
    std::atomic<bool> go{false};
    std::atomic<int> read{0};
    Task* me = IExec->FindTask(nullptr);
    Task* worker = Start("worker", [&] {
        self = IExec->FindTask(nullptr);
        while (!go) IExec->Wait(SIGBREAKF_CTRL_F);
        read = *static_cast<int*>(IExec->FindTask(nullptr)->tc_UserData);
        IExec->Signal(me, SIGBREAKF_CTRL_D);
    });
    ASSERT_NE(worker, nullptr);
    // Must be written before go is set: the worker follows this pointer as soon as it sees the
    // flag.
    worker->tc_UserData = &value;
    go = true;
    IExec->Signal(worker, SIGBREAKF_CTRL_F);
    IExec->Wait(SIGBREAKF_CTRL_D);
    EXPECT_EQ(self.load(), worker);
    EXPECT_EQ(read, 7);
    while (IExec->FindTask("worker")) ClockDelay(1000);
}

TEST_F(TasksAndSignals, AllocSignalHandsOutFreeBitsOnly) {
    Task* me = IExec->FindTask(nullptr);
    EXPECT_EQ(me->tc_SigAlloc & 0xFFFF, 0xFFFFu);  // the system's own bits
    // Asking for a bit that is already taken gives -1.
    EXPECT_EQ(IExec->AllocSignal(SIGBREAKB_CTRL_C), -1);
    // An argument of -1 asks for any free bit instead of a particular one.
    BYTE first = IExec->AllocSignal(-1);
    BYTE second = IExec->AllocSignal(-1);
    EXPECT_GE(first, 16);
    EXPECT_GE(second, 16);
    EXPECT_NE(first, second);
    EXPECT_EQ(IExec->AllocSignal(first), -1);
    IExec->FreeSignal(first);
    // A freed bit can be asked for again by its number. The test owns it once more, so it is freed
    // a second time at the end.
    EXPECT_EQ(IExec->AllocSignal(first), first);

    std::vector<BYTE> all;
    // Takes bits until none is left, which AllocSignal reports with -1.
    for (BYTE bit; (bit = IExec->AllocSignal(-1)) != -1;) all.push_back(bit);
    EXPECT_EQ(all.size(), 14u);  // 16 user bits, two taken above
    for (BYTE bit : all) IExec->FreeSignal(bit);
    IExec->FreeSignal(first);
    IExec->FreeSignal(second);
    IExec->FreeSignal(SIGBREAKB_CTRL_C);  // system bits cannot be freed
    EXPECT_TRUE(me->tc_SigAlloc & SIGBREAKF_CTRL_C);
}

TEST_F(TasksAndSignals, WaitReturnsAndClearsOnlyTheAwaitedSignals) {
    Task* me = IExec->FindTask(nullptr);
    // Clears every pending signal, so that the exact comparisons below see only what this test
    // sends.
    IExec->SetSignal(0, 0xFFFFFFFF);
    IExec->Signal(me, SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_E);
    // CTRL_F was awaited but not sent, and CTRL_E was sent but not awaited. So only CTRL_C is
    // returned and cleared, and CTRL_E stays pending.
    EXPECT_EQ(IExec->Wait(SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_F), SIGBREAKF_CTRL_C);
    EXPECT_EQ(IExec->SetSignal(0, 0), SIGBREAKF_CTRL_E);
    // Only bits in the second argument change, taking their values from the first: SIGF_SINGLE is
    // set and CTRL_E cleared. The result is the state before the change.
    EXPECT_EQ(IExec->SetSignal(SIGF_SINGLE, SIGF_SINGLE | SIGBREAKF_CTRL_E), SIGBREAKF_CTRL_E);
    EXPECT_EQ(IExec->SetSignal(0, 0), SIGF_SINGLE);
    IExec->SetSignal(0, SIGF_SINGLE);
}

// A signal sent before the Wait is not lost; one sent during it wakes it.
TEST_F(TasksAndSignals, SignalsReachAWaitingTask) {
    Task* me = IExec->FindTask(nullptr);
    std::atomic<ULONG> got{0};
    Task* waiter = Start("waiter", [&] {
        got = IExec->Wait(SIGBREAKF_CTRL_E);
        IExec->Signal(me, SIGBREAKF_CTRL_D);
    });
    ASSERT_NE(waiter, nullptr);
    IExec->Signal(waiter, SIGBREAKF_CTRL_F);  // not awaited: does not wake it
    IExec->Signal(waiter, SIGBREAKF_CTRL_E);
    IExec->Wait(SIGBREAKF_CTRL_D);
    // CTRL_F may be pending in the waiter as well, but Wait returns only the bits that were asked
    // for.
    EXPECT_EQ(got, SIGBREAKF_CTRL_E);
    while (IExec->FindTask("waiter")) ClockDelay(1000);
}

TEST_F(TasksAndSignals, CreateTaskRunsItsCode) {
    // Static because the task's code is a plain function pointer and cannot capture a local
    // variable.
    static std::atomic<int> ran{0};
    ran = 0;
    // The plus sign turns the lambda into a plain function pointer, which can then be cast to
    // APTR.
    Task* task = IExec->CreateTask("created", 3, reinterpret_cast<APTR>(+[] { ran = 1; }), 8192, nullptr);
    // The task may already have finished here, so the pointer is only compared with null and not
    // followed.
    ASSERT_NE(task, nullptr);
    while (IExec->FindTask("created")) ClockDelay(1000);
    EXPECT_EQ(ran, 1);
}

}  // namespace
