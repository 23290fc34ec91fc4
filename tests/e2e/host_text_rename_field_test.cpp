// The names table in the window of the real program: the Rename field of
// each job printed under a host name holds the job's Latin-1 name, which
// the host is shown in UTF-8, whatever the name was as sent.
#include <gtest/gtest.h>

#include <fstream>

#include "support/host_name_cases.h"
#include "support/spoolctl_session.h"

namespace {

using HostTextRenameField = SpoolctlSession;

TEST_F(HostTextRenameField, HoldsTheMachinesNameOfEveryJob) {
    ProgramProcess program(machine_);
    ASSERT_TRUE(program.Start({"CX_POPUP=YES", "PAUSED=YES", "WX=0", "WY=20", "SPOOLDRAWER=" + drawer_.string()}));
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine_); })) << program.Errors();
    std::filesystem::path page = root_ / "page.txt";
    std::ofstream(page) << "page\n";
    for (const NameCase& c : kNameCases) {
        ASSERT_EQ(Spoolctl({"print", "--raw", "--name", c.given, page.string()}).code, 0) << c.shown;
    }
    const std::string entries = "listview entries=" + std::to_string(std::size(kNameCases) + 1);
    ASSERT_TRUE(Shows(program, entries + " selected=0")) << Gadgets();
    size_t n = 0;
    for (const NameCase& c : kNameCases) {
        if (n > 0) {
            ASSERT_TRUE(Key("Down"));
        }
        ASSERT_TRUE(Shows(program, entries + " selected=" + std::to_string(n++))) << Gadgets();
        ASSERT_TRUE(Menu("Jobs", "Rename ..."));
        EXPECT_TRUE(Shows(program, "string " + c.shown)) << Gadgets();
        ASSERT_TRUE(Key("Esc"));  // Cancel
        ASSERT_TRUE(Activate(program));
    }
    // Each was cancelled: the files keep their names.
    for (const NameCase& c : kNameCases) EXPECT_TRUE(std::filesystem::exists(drawer_ / ("sw000" + c.shown))) << c.shown;
    program.Signal(SIGINT);
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
}

}  // namespace
