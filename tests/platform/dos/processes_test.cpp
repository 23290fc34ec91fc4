/*
 * Starts child processes and host commands and checks what they inherit, which handles they use
 * and when those are let go. The child's entry takes no arguments, so the fixture puts pointers to
 * the test's data into file-level variables first; the child fills in the view and signals its
 * parent, which reads it only after that. The child ends somewhat later than its signal, so tests
 * wait separately for the end. Command tests hand over open files as input and output and then
 * read the host files.
 */
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "dos/dos_boot.h"
#include "dos_fixture.h"
#include "exec/kernel.h"

namespace {

// What the child process saw, for the test to check.
struct ChildView {
    // Set last by the child, so whoever sees it true also sees the values stored before it.
    std::atomic<bool> done{false};
    std::string name;
    LONG priority = 0;
    // 99 means that the child never stored a result, 98 that it runs on the parent's very lock
    // instead of a copy. Neither is LOCK_SAME, so both fail the check.
    LONG sameDir = 99;
    bool wroteFile = false;
    bool gotName = false;
    char programName[64] = "";
    APTR userData = nullptr;
};
// These point into the running test's fixture, so a child has to be done with them before that
// test ends.
ChildView* view = nullptr;
DOSIFace* childDos = nullptr;
Task* parent = nullptr;
BPTR parentDir = ZERO;

// Runs in the child process. It makes no checks of its own but records what it finds, for the
// parent to judge after the signal.
LONG ChildEntry() {
    Process* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
    view->name = self->pr_Task.tc_Node.ln_Name;
    view->priority = self->pr_Task.tc_Node.ln_Pri;
    view->userData = self->pr_Task.tc_UserData;
    // Comparing the two values first tells a shared lock from a copied one; SameLock alone would
    // call both the same drawer.
    view->sameDir = self->pr_CurrentDir == parentDir ? 98 : childDos->SameLock(self->pr_CurrentDir, parentDir);
    BPTR file = childDos->Open("from-child", MODE_NEWFILE);
    view->wroteFile = file != ZERO;
    childDos->FPuts(childDos->Output(), "to output\n");
    childDos->Close(file);
    view->gotName = childDos->GetProgramName(view->programName, sizeof view->programName);
    view->done = true;
    // Sent only when the whole view is filled in, as the parent starts reading on this signal.
    IExec->Signal(parent, SIGBREAKF_CTRL_F);
    return 0;
}

class Processes : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        view = &child_;
        childDos = dos_;
        parent = IExec->FindTask(nullptr);
        parentDir = workLock_;
    }
    // The child's end releases its copy of the current directory; until
    // then the work drawer cannot be locked exclusively.
    bool WaitForChildEnd() {
        // Up to 500 tries, 5 ms apart, so about 2.5 seconds before it gives up.
        for (int i = 0; i < 500; ++i) {
            if (dos_->ChangeMode(CHANGE_LOCK, workLock_, EXCLUSIVE_LOCK)) {
                // The exclusive hold was only a probe; back to shared, the drawer can be used by
                // others again.
                dos_->ChangeMode(CHANGE_LOCK, workLock_, SHARED_LOCK);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    ChildView child_;
};

TEST_F(Processes, CreateNewProcInheritsACopyOfTheCurrentDir) {
    // Only the address matters: the child must find this very pointer in its user data.
    int marker = 0;
    const TagItem tags[] = {
        {NP_Entry, reinterpret_cast<uintptr_t>(ChildEntry)},
        {NP_Name, reinterpret_cast<uintptr_t>("spool.device")},
        {NP_Priority, 5},
        {NP_StackSize, 16384},
        {NP_UserData, reinterpret_cast<uintptr_t>(&marker)},
        {TAG_DONE, 0},
    };
    Process* process = dos_->CreateNewProc(tags);
    ASSERT_NE(process, nullptr);
    // child_ must not be read before this returns, since the child is still writing to it.
    IExec->Wait(SIGBREAKF_CTRL_F);
    ASSERT_TRUE(child_.done);
    EXPECT_EQ(child_.name, "spool.device");
    EXPECT_EQ(child_.priority, 5);
    EXPECT_EQ(child_.userData, &marker);
    EXPECT_EQ(child_.sameDir, LOCK_SAME);  // the same drawer, through a lock of its own
    EXPECT_TRUE(child_.wroteFile);
    EXPECT_FALSE(child_.gotName);  // no CLI, no program name
    EXPECT_TRUE(WaitForChildEnd());
    EXPECT_TRUE(HostExists("from-child"));
}

TEST_F(Processes, CliNameAndGivenOutput) {
    BPTR out = dos_->Open("child-output", MODE_NEWFILE);
    const TagItem tags[] = {
        {NP_Entry, reinterpret_cast<uintptr_t>(ChildEntry)},
        {NP_Name, reinterpret_cast<uintptr_t>("child")},
        {NP_Cli, TRUE},
        {NP_CommandName, reinterpret_cast<uintptr_t>("Spoolsteward")},
        {NP_Output, static_cast<uintptr_t>(out)},
        {NP_CloseOutput, FALSE},
        {TAG_DONE, 0},
    };
    ASSERT_NE(dos_->CreateNewProc(tags), nullptr);
    IExec->Wait(SIGBREAKF_CTRL_F);
    EXPECT_TRUE(child_.gotName);
    EXPECT_STREQ(child_.programName, "Spoolsteward");
    // Comes before the Close below, so that the child is finished with the handle when it goes.
    EXPECT_TRUE(WaitForChildEnd());
    EXPECT_TRUE(dos_->Close(out));  // still ours: NP_CloseOutput was FALSE
    EXPECT_EQ(ReadHostFile("child-output"), "to output\n");
}

TEST_F(Processes, EntryIsRequired) {
    const TagItem tags[] = {{NP_Name, reinterpret_cast<uintptr_t>("x")}, {TAG_DONE, 0}};
    EXPECT_EQ(dos_->CreateNewProc(tags), nullptr);
    EXPECT_EQ(dos_->IoErr(), ERROR_REQUIRED_ARG_MISSING);
}

// The host entry's program process looks started from a shell: a CLI with
// the program's name and the terminal as input and output.
TEST_F(Processes, ShellProcessOfTheHostEntry) {
    // Atomic because another thread sets it. The plain variables below are written by that thread
    // and read here only once this is true.
    std::atomic<bool> ended{false};
    bool hasCli = false, interactive = false, named = false;
    char name[32] = "";
    kernel::TaskStart start;
    start.name = "Spoolsteward";
    start.isProcess = true;
    start.prepare = [](Task* task) { dos::PrepareShellProcess(reinterpret_cast<Process*>(task), "Spoolsteward"); };
    start.body = [&] {
        hasCli = dos_->Cli() != nullptr;
        // Seen from a shell, input and output are one and the same terminal handle.
        interactive = dos_->IsInteractive(dos_->Output()) && dos_->Input() == dos_->Output();
        named = dos_->GetProgramName(name, sizeof name);
    };
    // Marks the end only after the resources are released, so the test cannot go on to its
    // tear-down in the middle of that.
    start.finish = [&](Task* task) {
        dos::ReleaseProcessResources(reinterpret_cast<Process*>(task));
        ended = true;
    };
    ASSERT_NE(kernel::StartTask(start), nullptr);
    // Waits at most about 2 seconds, 1000 rounds of 2 ms.
    for (int i = 0; i < 1000 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(ended);
    EXPECT_TRUE(hasCli);
    EXPECT_TRUE(interactive);
    EXPECT_TRUE(named);
    EXPECT_STREQ(name, "Spoolsteward");
}

class Commands : public DosTest {};

// A shell killed by signal 9 counts as 128 + 9 = 137. A command that is not found gives
// RETURN_FAIL, not the shell's own code for it.
TEST_F(Commands, ExitCodes) {
    struct Case {
        const char* command;
        LONG code;
    } cases[] = {{"exit 0", 0},
                 {"exit 3", 3},
                 {"true", 0},
                 {"kill -9 $$", 137},
                 {"no_such_command_here 2>/dev/null", RETURN_FAIL}};
    // With NIL: as input a command meets the end of the file at once and cannot wait for the
    // terminal.
    BPTR nil = dos_->Open("NIL:", MODE_NEWFILE);
    for (const Case& c : cases) {
        const TagItem tags[] = {{SYS_Input, static_cast<uintptr_t>(nil)}, {SYS_Output, 0}, {TAG_DONE, 0}};
        EXPECT_EQ(dos_->SystemTagList(c.command, tags), c.code) << c.command;
    }
    dos_->Close(nil);
}

TEST_F(Commands, HandlesBecomeStandardInputAndOutput) {
    WriteHostFile("in", "hello\n");
    BPTR in = dos_->Open("in", MODE_OLDFILE);
    BPTR out = dos_->Open("out", MODE_NEWFILE);
    dos_->FPuts(out, "before ");  // buffered output goes first
    const TagItem tags[] = {
        {SYS_Input, static_cast<uintptr_t>(in)}, {SYS_Output, static_cast<uintptr_t>(out)}, {TAG_DONE, 0}};
    // One shell runs both commands in turn: tr reads the input to its end, and pwd shows that the
    // work drawer is the current directory.
    EXPECT_EQ(dos_->SystemTagList("tr a-z A-Z; pwd", tags), 0);
    // A command that was waited for leaves both handles open, so they are still the caller's to
    // close.
    dos_->Close(in);
    dos_->Close(out);
    EXPECT_EQ(ReadHostFile("out"), "before HELLO\n" + work_ + "\n");
}

TEST_F(Commands, AsynchronousCommandsCloseTheirHandles) {
    BPTR out = dos_->Open("async", MODE_NEWFILE);
    // With SYS_Asynch the call does not wait, and the output handle is closed for the caller. That
    // is why this test never closes out.
    const TagItem tags[] = {{SYS_Input, 0},
                            {SYS_Output, static_cast<uintptr_t>(out)},
                            {SYS_Asynch, TRUE},
                            {NP_StackSize, 8192},
                            {TAG_DONE, 0}};
    // 0 says only that the command was started; its own exit code is not reported.
    EXPECT_EQ(dos_->SystemTagList("echo done", tags), 0);
    // The writer's hold ends when the command has ended and closed it.
    BPTR again = ZERO;
    for (int i = 0; i < 1000 && !again; ++i) {
        again = dos_->Open("async", MODE_OLDFILE);
        // Reading is allowed while the writer still has the file open, so a successful Open alone
        // does not show that the command is done. An empty file means too early: close it and try
        // again after the pause, for about 5 seconds at most.
        if (again && ReadHostFile("async").empty()) {
            dos_->Close(again);
            again = ZERO;
        }
        if (!again) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(again, ZERO);
    dos_->Close(again);
    EXPECT_EQ(ReadHostFile("async"), "done\n");
}

}  // namespace
