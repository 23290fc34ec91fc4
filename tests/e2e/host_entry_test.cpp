// The real program binary: it starts, takes host signals as break signals
// of its main process, and ends with CTRL-C, returning 0; one machine at a
// time holds a root, and a second start hands over to it; a headless start
// says where it runs and how to print into it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <memory>

#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

TEST(HostEntry, BreakSignalsReachTheProgramAndCtrlCEndsIt) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    ProgramProcess program(root.Path());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors();
    program.Signal(SIGUSR1);  // CTRL-E: the program goes on
    program.Signal(SIGUSR2);  // CTRL-F
    program.Signal(SIGINT);   // CTRL-C
    int status = program.Wait();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// --help, -h and --version answer on standard output and end with 0,
// before the machine boots: nothing is made in the root.
TEST(HostEntry, HelpAndVersionAnswerWithoutBootingAnything) {
    struct Case {
        const char* argument;
        std::string outputStart;
    } cases[] = {
        {"--help", "Usage: spoolsteward [OPTION=VALUE | SWITCH]...\n"},
        {"-h", "Usage: spoolsteward [OPTION=VALUE | SWITCH]...\n"},
        {"--version", "Spoolsteward 39.38 (28.12.2006)\n"},
    };
    for (const Case& c : cases) {
        TempRoot root;
        ASSERT_FALSE(root.Path().empty());
        ProgramProcess program(root.Path() / "root", SPOOLSTEWARD_BINARY, "../");
        ASSERT_TRUE(program.Start({c.argument}));
        EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
        EXPECT_EQ(program.Output().rfind(c.outputStart, 0), 0u) << program.Output();
        EXPECT_EQ(program.Errors(), "");
        EXPECT_TRUE(std::filesystem::is_empty(root.Path() / "root")) << c.argument;
    }
}

// A root too long for a socket in it is served from the runtime drawer,
// where spoolctl finds it by the same rule; without a runtime drawer the
// machine refuses to start rather than run where nobody can reach it.
TEST(HostEntry, ALongRootIsServedFromTheRuntimeDrawerOrRefused) {
    TempRoot temp;
    ASSERT_FALSE(temp.Path().empty());
    std::filesystem::path root = temp.Path() / std::string(60, 'a') / std::string(60, 'b');
    std::filesystem::path runtime = temp.Path() / "run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const char* old = getenv("XDG_RUNTIME_DIR");
    std::string saved = old ? old : "";

    unsetenv("XDG_RUNTIME_DIR");
    ProgramProcess refused(root);
    ASSERT_TRUE(refused.Start({}));
    EXPECT_EQ(refused.ExitCode(), 20);
    EXPECT_NE(refused.Errors().find("the root's path is too long for its bridge socket"), std::string::npos)
        << refused.Errors();

    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ProgramProcess program(root);
    ASSERT_TRUE(program.Start({}));
    EXPECT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(root); })) << program.Errors();
    EXPECT_EQ(std::filesystem::status(runtime / "spoolsteward").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    program.Signal(SIGINT);
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
    if (old) {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

// spoolctl's standard output for `args` on the machine of `root`.
std::string SpoolctlOutput(const std::filesystem::path& root, const std::vector<std::string>& args) {
    std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(root));
    if (!spoolctl->Start(args, "/dev/null")) return "";
    spoolctl->Wait();
    return spoolctl->Output();
}

// The second start boots nothing: the running machine starts the program
// again, that copy ends as the program already runs, and the first copy
// shows its window.
TEST(HostEntry, ASecondStartHandsOverAndTheRunningCopyShowsItsWindow) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    ProgramProcess first(root.Path(), SPOOLSTEWARD_BINARY, "first-");
    ASSERT_TRUE(first.Start({"CX_POPUP=NO"}));
    ASSERT_TRUE(first.WaitFor([&] { return spoolctl_run::Captures(root.Path()); })) << first.Errors();
    EXPECT_EQ(SpoolctlOutput(root.Path(), {"windows"}), "");

    ProgramProcess second(root.Path(), SPOOLSTEWARD_BINARY, "second-");
    ASSERT_TRUE(second.Start({"CX_POPUP=NO"}));
    ASSERT_TRUE(Within(20, [&] { return second.Ended(); })) << second.Errors();
    EXPECT_EQ(second.ExitCode(), 0) << second.Errors();
    EXPECT_EQ(second.Errors(), "");  // no machine of its own announced itself

    // The running copy is told by a message of its broker, which it may
    // take after the second copy has ended.
    std::string shown = "Spoolsteward: Hotkey = <shift alt p> [active]\n";
    EXPECT_TRUE(first.WaitFor([&] { return SpoolctlOutput(root.Path(), {"windows"}) == shown; })) << first.Errors();
    first.Signal(SIGINT);
    EXPECT_EQ(first.ExitCode(), 0) << first.Errors();
}

// A second start's wrong argument is told on its own terminal and fails
// it, as it would fail a first start; the running copy goes on unasked.
TEST(HostEntry, ASecondStartWithAWrongArgumentSaysSoAndFails) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    ProgramProcess first(root.Path(), SPOOLSTEWARD_BINARY, "first-");
    ASSERT_TRUE(first.Start({"CX_POPUP=NO"}));
    ASSERT_TRUE(first.WaitFor([&] { return spoolctl_run::Captures(root.Path()); })) << first.Errors();

    ProgramProcess second(root.Path(), SPOOLSTEWARD_BINARY, "second-");
    ASSERT_TRUE(second.Start({"FOO=1"}));
    ASSERT_TRUE(Within(20, [&] { return second.Ended(); })) << second.Errors();
    EXPECT_EQ(second.ExitCode(), 20) << second.Output() << second.Errors();
    EXPECT_EQ(second.Output().rfind("Error parsing parameters: ", 0), 0u) << second.Output();
    EXPECT_EQ(first.Output().find("Error parsing parameters"), std::string::npos) << first.Output();
    EXPECT_EQ(SpoolctlOutput(root.Path(), {"windows"}), "");  // not shown
    first.Signal(SIGINT);
    EXPECT_EQ(first.ExitCode(), 0) << first.Errors();
}

TEST(HostEntry, OfTwoStartedAtOnceOneRunsAndTheOtherBootsNothing) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    ProgramProcess a(root.Path(), SPOOLSTEWARD_BINARY, "a-");
    ProgramProcess b(root.Path(), SPOOLSTEWARD_BINARY, "b-");
    ASSERT_TRUE(a.Start({}));
    ASSERT_TRUE(b.Start({}));
    ASSERT_TRUE(Within(20, [&] { return a.Ended() || b.Ended(); }));
    ProgramProcess& handed = a.Ended() ? a : b;
    ProgramProcess& running = a.Ended() ? b : a;
    // Handed over before the running copy serves, the start is refused.
    int code = handed.ExitCode();
    EXPECT_TRUE(code == 0 || code == 20) << code;
    EXPECT_EQ(handed.Errors().find("runs headless"), std::string::npos) << handed.Errors();
    EXPECT_TRUE(running.WaitFor([&] { return spoolctl_run::Captures(root.Path()); })) << running.Errors();
    running.Signal(SIGINT);
    EXPECT_EQ(running.ExitCode(), 0) << running.Errors();
}

// A root held by a machine whose socket does not answer: the second start
// says so and fails.
TEST(HostEntry, ASecondStartThatCannotReachTheMachineSaysSoAndFails) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    std::filesystem::create_directories(root.Path());
    int holder = open((root.Path() / "spoolsteward.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    ProgramProcess second(root.Path());
    ASSERT_TRUE(second.Start({}));
    EXPECT_EQ(second.ExitCode(), 20);
    std::string expected =
        "Spoolsteward: a Spoolsteward runs on the root " + root.Path().string() + " but cannot be reached: its socket ";
    EXPECT_EQ(second.Errors().rfind(expected, 0), 0u) << second.Errors();
    close(holder);
}

// The host drops the root's lock with the process, however it ends.
TEST(HostEntry, AKilledMachineLeavesItsRootFree) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    ProgramProcess killed(root.Path(), SPOOLSTEWARD_BINARY, "killed-");
    ASSERT_TRUE(killed.Start({}));
    ASSERT_TRUE(killed.WaitFor([&] { return spoolctl_run::Captures(root.Path()); })) << killed.Errors();
    killed.Signal(SIGKILL);
    killed.Wait();
    ASSERT_TRUE(std::filesystem::exists(root.Path() / "spoolsteward.sock"));  // left behind, and replaced

    ProgramProcess next(root.Path(), SPOOLSTEWARD_BINARY, "next-");
    ASSERT_TRUE(next.Start({}));
    EXPECT_TRUE(next.WaitFor([&] { return spoolctl_run::Captures(root.Path()); })) << next.Errors();
    next.Signal(SIGINT);
    EXPECT_EQ(next.ExitCode(), 0) << next.Errors();
}

// The one line names the root and the command that prints into it, as
// typed from where the program was started: spoolctl's path from there,
// and SPOOLSTEWARD_ROOT only when the root is not the default one.
TEST(HostEntry, AHeadlessStartSaysInOneLineWhereItRunsAndHowToPrintIntoIt) {
    TempRoot temp;
    ASSERT_FALSE(temp.Path().empty());
    // Started from the folder above the build tree, as scripts/run does.
    std::filesystem::path build = std::filesystem::path(SPOOLSTEWARD_BINARY).parent_path();
    std::string spoolctl = std::filesystem::relative(SPOOLCTL_BINARY, build.parent_path()).string();
    std::filesystem::path home = temp.Path() / "home";
    std::filesystem::path defaultRoot = home / ".local/share/spoolsteward";
    std::filesystem::path otherRoot = temp.Path() / "other";
    struct Case {
        std::filesystem::path root;
        std::string command;
    } cases[] = {
        {otherRoot, "SPOOLSTEWARD_ROOT=" + otherRoot.string() + " " + spoolctl + " print FILE"},
        {defaultRoot, spoolctl + " print FILE"},
    };
    std::filesystem::path here = std::filesystem::current_path();
    const char* oldHome = getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    std::filesystem::current_path(build.parent_path());
    setenv("HOME", home.c_str(), 1);
    for (const Case& c : cases) {
        std::string line =
            "Spoolsteward: runs headless on the root " + c.root.string() + "; print into it with: " + c.command + "\n";
        ProgramProcess program(c.root);
        ASSERT_TRUE(program.Start({}));
        EXPECT_TRUE(program.WaitFor([&] { return program.Errors().find(line) != std::string::npos; }))
            << program.Errors();
        std::string errors = program.Errors();
        EXPECT_EQ(errors.find("headless"), errors.rfind("headless")) << errors;  // said once
        program.Signal(SIGINT);
        EXPECT_EQ(program.ExitCode(), 0);
    }
    std::filesystem::current_path(here);
    if (oldHome) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

}  // namespace
