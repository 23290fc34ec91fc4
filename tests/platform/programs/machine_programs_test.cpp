// The machine's programs: found by DOS path from SystemTagList (shell
// start, with their arguments and result) and from OpenWorkbenchObjectA
// (Workbench start); names of nothing fail the platform's way; programs
// still open end with the machine.
#include <cstring>
#include <string>

#include "programs/printer_prefs_editor.h"
#include "programs/program_start.h"
#include "programs_fixture.h"

namespace {

using MachinePrograms = ProgramsTest;

// The preferences in use as "port unit".
std::string InUse() {
    // The read's result is not looked at: with neither a record in use nor a file the defaults
    // give "0 0".
    Preferences preferences;
    prefs::ReadPrinterPrefs(&preferences);
    return std::to_string(preferences.PrinterPort) + " " + std::to_string(preferences.DefaultPrtUnit);
}

TEST_F(MachinePrograms, ShellStartFindsTheProgramByItsPathAndPassesItsArguments) {
    WriteContents("T/serial3", "port serial\nunit 3\n");
    struct Case {
        const char* command;
        const char* currentDir;
    } cases[] = {
        {"SYS:Prefs/Printer FROM=T:serial3 USE", "T:"},
        {"sys:prefs/printer from T:serial3 use", "T:"},  // names compare as the file system's do
        {"\"SYS:Prefs/Printer\" T:serial3 USE\n", "T:"},
        {"Prefs/Printer FROM=T:serial3 USE", "SYS:"},  // relative to the current drawer
        {"Printer FROM=T:serial3 USE", "T:"},          // through the command path
    };
    for (const Case& c : cases) {
        // Withdraws what the previous case put in use. Without this, a start that did nothing
        // would still find "1 3" and pass.
        prefs::UsePrinterPrefs(nullptr);
        ASSERT_EQ(InUse(), "0 0");
        BPTR drawer = dos_->Lock(c.currentDir, SHARED_LOCK);
        ASSERT_NE(drawer, ZERO);
        // CurrentDir returns the lock it replaces, which has to be put back after the run.
        BPTR old = dos_->CurrentDir(drawer);
        // Without SYS_Asynch the call returns only when the program has ended, so its result and
        // the preferences can be checked at once.
        const TagItem tags[] = {{SYS_Input, 0}, {SYS_Output, 0}, {TAG_DONE, 0}};
        EXPECT_EQ(dos_->SystemTagList(c.command, tags), 0) << c.command;
        EXPECT_EQ(InUse(), "1 3") << c.command;
        // Putting the old drawer back returns the lock taken above, which is then released; the
        // old lock itself is not the test's to free.
        dos_->UnLock(dos_->CurrentDir(old));
    }
}

TEST_F(MachinePrograms, ShellStartReturnsTheProgramsResultAndWritesToItsOutput) {
    BPTR out = dos_->Open("T:out", MODE_NEWFILE);
    const TagItem tags[] = {{SYS_Input, 0}, {SYS_Output, static_cast<uintptr_t>(out)}, {TAG_DONE, 0}};
    EXPECT_EQ(dos_->SystemTagList("SYS:Prefs/Printer FROM=T:missing USE", tags), RETURN_FAIL);
    // A synchronous start leaves the output handle with the caller, who closes it before the
    // file's text is compared.
    dos_->Close(out);
    EXPECT_EQ(Contents("T/out"), "T:missing: object not found\n");
    // The program failed before its USE could take effect.
    EXPECT_EQ(InUse(), "0 0");
}

TEST_F(MachinePrograms, NamesOfNothingFailAsTheShellWould) {
    // Three ways to name nothing: a missing file in a drawer that exists, an unknown volume, and a
    // bare word that the command path does not hold.
    const char* const commands[] = {"SYS:Prefs/Nothing", "NOSUCHVOLUME:Printer", "no_such_command_anywhere now"};
    for (const char* command : commands) {
        BPTR out = dos_->Open("T:out", MODE_NEWFILE);
        const TagItem tags[] = {{SYS_Input, 0}, {SYS_Output, static_cast<uintptr_t>(out)}, {TAG_DONE, 0}};
        // Cleared first, so the error found below must come from this start and not from the case
        // before.
        dos_->SetIoErr(0);
        EXPECT_EQ(dos_->SystemTagList(command, tags), RETURN_FAIL) << command;
        // Read before Close, which is a DOS call too and could change it.
        EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND) << command;
        dos_->Close(out);
        // The message names only the command, without its arguments: "no_such_command_anywhere
        // now" is cut at the first space, while the other two have none and stay whole.
        std::string word(command, std::strcspn(command, " "));
        EXPECT_EQ(Contents("T/out"), word + ": object not found\n") << command;
    }
}

TEST_F(MachinePrograms, AsynchronousStartOfNothingClosesItsHandles) {
    BPTR out = dos_->Open("T:out", MODE_NEWFILE);
    // An asynchronous start takes over the handles it is given, even when it fails, so the test
    // does not close `out` itself.
    const TagItem tags[] = {
        {SYS_Input, static_cast<uintptr_t>(out)}, {SYS_Output, 0}, {SYS_Asynch, TRUE}, {TAG_DONE, 0}};
    EXPECT_EQ(dos_->SystemTagList("SYS:Prefs/Nothing", tags), RETURN_FAIL);
    // Closed: its writer's hold is gone, so it opens for writing again.
    BPTR again = dos_->Open("T:out", MODE_NEWFILE);
    EXPECT_NE(again, ZERO);
    dos_->Close(again);
}

TEST_F(MachinePrograms, AsynchronousShellStartOpensTheWindow) {
    const TagItem tags[] = {{SYS_Input, 0}, {SYS_Output, 0}, {SYS_Asynch, TRUE}, {TAG_DONE, 0}};
    // Zero says only that the program was started; its window is waited for below.
    EXPECT_EQ(dos_->SystemTagList("SYS:Prefs/Printer", tags), 0);
    ASSERT_TRUE(Eventually([&] { return WindowTitled(programs::kPrinterPrefsTitle) != nullptr; }));
    // Keeps the process from ending between being found and being looked at. The answer goes into
    // a bool, so that it can be checked after Permit without touching the process again.
    IExec->Forbid();
    auto* process = reinterpret_cast<Process*>(IExec->FindTask("Printer"));
    // A process started from a shell has a CLI structure, one started by Workbench has none.
    bool shellStart = process && process->pr_CLI != ZERO;
    IExec->Permit();
    EXPECT_TRUE(shellStart);
    IExec->Signal(IExec->FindTask("Printer"), SIGBREAKF_CTRL_C);  // as Cancel
    EXPECT_TRUE(Eventually([] { return !Running("Printer"); }));
    // Looked for only after the process has gone, so a window found now would be one it left
    // behind.
    EXPECT_EQ(WindowTitled(programs::kPrinterPrefsTitle), nullptr);
}

TEST_F(MachinePrograms, OpenWorkbenchObjectStartsTheProgramWithAWorkbenchStart) {
    ASSERT_TRUE(workbench_->OpenWorkbenchObjectA("SYS:Prefs/Printer", nullptr));
    ASSERT_TRUE(Eventually([&] { return WindowTitled(programs::kPrinterPrefsTitle) != nullptr; }));
    // No CLI: it waited for its start-up message, which named its icon;
    // as Workbench starts a program, it stands in its own drawer.
    char drawer[512] = "";
    IExec->Forbid();
    auto* process = reinterpret_cast<Process*>(IExec->FindTask("Printer"));
    ASSERT_NE(process, nullptr);
    bool shellStart = process->pr_CLI != ZERO;
    // The lock belongs to the other process, so its name is copied out under the same Forbid that
    // guards the lookup.
    dos_->NameFromLock(process->pr_CurrentDir, drawer, sizeof drawer);
    IExec->Permit();
    EXPECT_FALSE(shellStart);
    // SYS: is the Sys drawer in the test's root, and NameFromLock gives the host's path.
    EXPECT_EQ(std::string(drawer), root_ + "/Sys/Prefs");
    IExec->Signal(IExec->FindTask("Printer"), SIGBREAKF_CTRL_C);
    EXPECT_TRUE(Eventually([] { return !Running("Printer"); }));
}

TEST_F(MachinePrograms, WorkbenchStartOfANameInADrawer) {
    BPTR prefs = dos_->Lock("SYS:Prefs", SHARED_LOCK);
    ASSERT_NE(prefs, ZERO);
    // A name missing from a valid drawer fails at once and leaves its reason in IoErr.
    EXPECT_FALSE(StartWorkbenchProgram(prefs, "Nothing", nullptr, 0));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND);
    // The lower-case name finds the file, yet the process carries the file's own spelling,
    // "Printer", as the waits below rely on.
    EXPECT_TRUE(StartWorkbenchProgram(prefs, "printer", nullptr, 0));
    // Released before the window is waited for: the lock stays the caller's, and the started
    // program must not depend on it.
    dos_->UnLock(prefs);
    ASSERT_TRUE(Eventually([&] { return WindowTitled(programs::kPrinterPrefsTitle) != nullptr; }));
    IExec->Signal(IExec->FindTask("Printer"), SIGBREAKF_CTRL_C);
    EXPECT_TRUE(Eventually([] { return !Running("Printer"); }));
}

TEST_F(MachinePrograms, OpenWorkbenchObjectOfNothingFails) {
    for (const char* name : {"SYS:Prefs/Nothing", "NOSUCHVOLUME:x"}) {
        dos_->SetIoErr(0);
        EXPECT_FALSE(workbench_->OpenWorkbenchObjectA(name, nullptr)) << name;
        EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND) << name;
    }
    // Neither failed call may leave a program running.
    EXPECT_FALSE(Running("Printer"));
}

TEST_F(MachinePrograms, TheStartupMessageNamesTheIconFirstAndOwnsItsLocks) {
    BPTR extra = dos_->Lock("T:", SHARED_LOCK);
    ASSERT_NE(extra, ZERO);
    // Both entries share one lock, so the message needs a copy for each of them.
    WBArg extras[] = {{extra, const_cast<STRPTR>("Letter")}, {extra, const_cast<STRPTR>("Memo")}};
    // The drawer's lock passes to the message, which is why the test keeps no copy of it to
    // unlock. The two extras follow the program's own entry, which makes three arguments.
    WBStartup* startup = programs::NewWorkbenchStartup(dos_->Lock("SYS:Prefs", SHARED_LOCK), "Printer", extras, 2);
    ASSERT_NE(startup, nullptr);
    ASSERT_EQ(startup->sm_NumArgs, 3);
    char name[512];
    const struct {
        const char* drawer;
        const char* name;
    } expected[] = {{"/Sys/Prefs", "Printer"}, {"/T", "Letter"}, {"/T", "Memo"}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(dos_->NameFromLock(startup->sm_ArgList[i].wa_Lock, name, sizeof name));
        EXPECT_EQ(std::string(name), root_ + expected[i].drawer);
        EXPECT_STREQ(startup->sm_ArgList[i].wa_Name, expected[i].name);
    }
    EXPECT_NE(startup->sm_ArgList[1].wa_Lock, extra);  // copies: the caller's lock stays its own
    programs::FreeWorkbenchStartup(startup);
    // Freeing the message released only its own locks; the caller's still leads to its drawer and
    // is the caller's to unlock.
    EXPECT_TRUE(dos_->NameFromLock(extra, name, sizeof name));
    dos_->UnLock(extra);
}

TEST_F(MachinePrograms, AProgramStillOpenEndsWithTheMachine) {
    // The program is left running on purpose, with no signal sent to it.
    ASSERT_TRUE(workbench_->OpenWorkbenchObjectA("SYS:Prefs/Printer", nullptr));
    ASSERT_TRUE(Eventually([&] { return WindowTitled(programs::kPrinterPrefsTitle) != nullptr; }));
    // TearDown's shutdown must find every task gone.
}

TEST_F(MachinePrograms, EachProgramHasItsFileAndAToolIcon) {
    EXPECT_EQ(Contents("Sys/Prefs/Printer"), "machine program\n");
    EXPECT_NE(Contents("Sys/Prefs/Printer.info").find("type = tool\n"), std::string::npos);
}

}  // namespace

// A program that brings its own icon: written as it is into a drawer that
// has none; an icon that is none, or not a tool's, gives the default tool.
TEST_F(MachinePrograms, AProgramsOwnIconIsWrittenWhenItHasNone) {
    // The comment line and the tool type mark this text: they show whether it was written
    // unchanged or replaced by the default.
    const std::string own = "icon = 1\n# mine\ntype = tool\ntooltype = SIZE=3\n";
    struct Case {
        const char* what;
        const char* iconText;
        bool own;
    } cases[] = {
        {"its own icon", own.c_str(), true},
        {"none", nullptr, false},
        {"no icon file", "type = tool\n", false},
        {"a project's", "icon = 1\ntype = project\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An icon already there is kept, so the one from the previous case has to go first. Before
        // the first case there is nothing to remove, which is no error.
        std::filesystem::remove(root_ + "/T/Tool.info");
        ASSERT_TRUE(programs::ProvideToolIcon("T:Tool", c.iconText));
        std::string written = Contents("T/Tool.info");
        if (c.own) {
            // The whole text is compared, so the comment has to survive as well; an icon parsed
            // and written anew could lose it.
            EXPECT_EQ(written, own);
        } else {
            EXPECT_NE(written.find("type = tool\n"), std::string::npos) << written;
            // Also shows that nothing is left of the first case's icon.
            EXPECT_EQ(written.find("SIZE=3"), std::string::npos) << written;
        }
    }
    // An icon there is kept.
    ASSERT_TRUE(programs::ProvideToolIcon("T:Tool", "icon = 1\ntype = tool\ntooltype = OTHER\n"));
    // The last case left a default icon in place, so this valid one is turned down although the
    // call succeeds.
    EXPECT_EQ(Contents("T/Tool.info").find("OTHER"), std::string::npos);
}
