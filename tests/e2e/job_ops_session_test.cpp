// A session with the job operations of the real program, headless, driven
// through spoolctl as a user would: three jobs printed while the queue is
// paused, then one moved up, renamed, duplicated, given copies, locked
// and saved through the menus, the keys and the requesters. After Quit
// and a restart the queue has the same order, names, copies and locks,
// all below the marker as restored jobs are, and nothing was printed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/spoolctl_session.h"
#include "support/temp_root.h"

namespace {

class JobOpsSession : public SpoolctlSession {
protected:
    // In the input window showing `shown`: its text replaced by `text`
    // and confirmed.
    bool Enter(ProgramProcess& program, const std::string& shown, const std::string& text) {
        if (!Shows(program, shown)) return false;
        for (size_t n = 0; n < 10; ++n) {
            if (!Key("0x41")) return false;  // Backspace
        }
        return Spoolctl({"type", text}).code == 0 && Key("Return") && Key("Return") && Activate(program);
    }
    // The index's job lines without their dates.
    std::vector<std::string> Indexed() {
        std::vector<std::string> lines;
        std::istringstream index(HostFileContents(drawer_ / ".index"));
        for (std::string line; std::getline(index, line);) {
            if (line.size() > 1 && line[0] == '"') lines.push_back(line.substr(0, line.find(" DAYS")));
        }
        return lines;
    }

    const std::vector<std::string> args_ = {"CX_POPUP=YES", "PAUSED=YES", "WX=0", "WY=20",
                                            "SPOOLDRAWER=" + drawer_.string()};
};

TEST_F(JobOpsSession, TheOperationsLastThroughARestart) {
    const std::vector<std::string> expected = {
        "\"sw000memo\" SIZE 10 PRINTCOUNT 1 UNIT 0",
        "\"sw000alpha\" SIZE 11 PRINTCOUNT 1 UNIT 0",
        "\"sw000gamma\" SIZE 11 PRINTCOUNT 3 UNIT 0 LOCKED",
        "\"sw001alpha\" SIZE 11 PRINTCOUNT 1 UNIT 0",
    };
    {
        ProgramProcess program(machine_);
        ASSERT_TRUE(program.Start(args_));
        ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine_); })) << program.Errors();
        for (const char* name : {"alpha", "beta", "gamma"}) ASSERT_TRUE(Print(name)) << name;
        ASSERT_TRUE(Shows(program, "listview entries=4 selected=0")) << Gadgets();

        // beta up to the top, then renamed memo.
        ASSERT_TRUE(Key("Down") && Key("u"));
        ASSERT_TRUE(Shows(program, "listview entries=4 selected=0")) << Gadgets();
        ASSERT_TRUE(Menu("Jobs", "Rename ..."));
        ASSERT_TRUE(Enter(program, "string beta", "memo")) << Gadgets();
        ASSERT_TRUE(program.WaitFor([&] { return std::filesystem::exists(drawer_ / "sw000memo"); }));

        // alpha duplicated: sw001alpha above the marker.
        ASSERT_TRUE(Key("Down"));
        ASSERT_TRUE(Shows(program, "listview entries=4 selected=1")) << Gadgets();
        ASSERT_TRUE(Menu("Jobs", "Duplicate"));
        ASSERT_TRUE(Shows(program, "listview entries=5 selected=1")) << Gadgets();

        // gamma gets three copies and its lock.
        ASSERT_TRUE(Key("Down"));
        ASSERT_TRUE(Shows(program, "listview entries=5 selected=2")) << Gadgets();
        ASSERT_TRUE(Menu("Jobs", "Print count ..."));
        ASSERT_TRUE(Enter(program, "integer 1", "3")) << Gadgets();
        ASSERT_TRUE(Shows(program, "listview entries=5 selected=2")) << Gadgets();
        ASSERT_TRUE(Menu("Jobs", "Locked"));

        // alpha saved as a file of the user's.
        ASSERT_TRUE(Key("Up"));
        ASSERT_TRUE(Shows(program, "listview entries=5 selected=1")) << Gadgets();
        ASSERT_TRUE(Menu("Jobs", "Save as ..."));
        ASSERT_TRUE(program.WaitFor([&] {
            return Spoolctl({"filerequester", "answer", root_.string(), "saved"}).code == 0;
        }));
        ASSERT_TRUE(program.WaitFor([&] { return HostFileContents(root_ / "saved") == "alpha page\n"; }));
        ASSERT_TRUE(Activate(program));

        ASSERT_TRUE(program.WaitFor([&] { return Menu("Project", "Quit"); }));
        EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
    }
    EXPECT_EQ(Indexed(), expected);
    {
        ProgramProcess program(machine_);
        ASSERT_TRUE(program.Start(args_));
        // The marker first, the restored jobs below it.
        ASSERT_TRUE(Shows(program, "listview entries=5 selected=0")) << Gadgets();
        ASSERT_TRUE(Shows(program, "cycle active=0 Paused")) << Gadgets();
        ASSERT_TRUE(program.WaitFor([&] { return Menu("Project", "Quit"); }));
        EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
    }
    EXPECT_EQ(Indexed(), expected);
    EXPECT_EQ(HostFileContents(machine_ / "Output" / "parallel0"), "");  // nothing printed
}

}  // namespace
