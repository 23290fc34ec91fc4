// A session at the window of the real program, headless, through spoolctl
// as a user would work it: three jobs printed while the queue is paused,
// one removed with its key, one moved below the marker and back (it comes
// back paused, so nothing prints), the marker switched to Active and back
// (the paused jobs stay), the window hidden and brought back with CTRL-F,
// and Quit from the menu. The drawer and the saved index hold exactly the
// two jobs left, in their order.
#include <gtest/gtest.h>

#include <fstream>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/spoolctl_session.h"
#include "support/temp_root.h"

namespace {

class WindowSession : public SpoolctlSession {
protected:
    std::vector<std::string> SpoolFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(drawer_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("sw", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The names of the index's job lines, in their order.
    std::vector<std::string> IndexedNames() {
        std::vector<std::string> names;
        std::istringstream index(HostFileContents(drawer_ / ".index"));
        for (std::string line; std::getline(index, line);) {
            if (line.size() > 1 && line[0] == '"') names.push_back(line.substr(1, line.find('"', 1) - 1));
        }
        return names;
    }
};

TEST_F(WindowSession, KeysAndMenusSteerTheQueue) {
    ProgramProcess program(machine_);
    ASSERT_TRUE(program.Start({"CX_POPUP=YES", "PAUSED=YES", "SPOOLDRAWER=" + drawer_.string()}));
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine_); })) << program.Errors();
    for (const char* name : {"alpha", "beta", "gamma"}) ASSERT_TRUE(Print(name)) << name;
    // Above the paused marker, in print order; the selection stays on the top entry.
    ASSERT_TRUE(Shows(program, "listview entries=4 selected=0")) << Gadgets();

    // beta, the second entry, goes with R (released: it fires).
    ASSERT_TRUE(Key("Down") && Key("r"));
    ASSERT_TRUE(Shows(program, "listview entries=3 selected=1")) << Gadgets();

    // gamma, now second, activated below the marker, then back up: it
    // arrives paused and stays unprinted.
    ASSERT_TRUE(Key("d"));
    ASSERT_TRUE(Shows(program, "listview entries=3 selected=2")) << Gadgets();
    ASSERT_TRUE(Key("Return"));  // the focus starts on the cycle gadget
    ASSERT_TRUE(Shows(program, "cycle active=1 Active")) << Gadgets();
    ASSERT_TRUE(Key("u"));
    ASSERT_TRUE(Shows(program, "listview entries=3 selected=1")) << Gadgets();
    ASSERT_TRUE(Shows(program, "cycle active=0 Paused")) << Gadgets();

    // The marker to Active and back: the paused jobs above it stay.
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(Shows(program, "listview entries=3 selected=2")) << Gadgets();
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Shows(program, "cycle active=1 Active")) << Gadgets();
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Shows(program, "cycle active=0 Paused")) << Gadgets();

    // Hidden: no window takes a menu any more; CTRL-F brings it back.
    ASSERT_TRUE(program.WaitFor([&] { return Spoolctl({"menu", "Project", "Hide"}).code != 0; }));
    program.Signal(SIGUSR2);
    ASSERT_TRUE(Shows(program, "listview entries=3 selected=2")) << Gadgets();
    ASSERT_EQ(Spoolctl({"menu", "Project", "Quit"}).code, 0);
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();

    EXPECT_EQ(SpoolFiles(), (std::vector<std::string>{"sw000alpha", "sw000gamma"}));
    EXPECT_EQ(IndexedNames(), (std::vector<std::string>{"sw000alpha", "sw000gamma"}));
    EXPECT_EQ(HostFileContents(machine_ / "Output" / "parallel0"), "");  // nothing printed
}

}  // namespace
