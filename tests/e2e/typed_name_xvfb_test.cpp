// A job renamed from the host's keyboard in a German layout: the program on
// the SDL display of a virtual X server, "Müß" typed with real X key
// presses into the Rename field, and the job named so in Latin-1: its
// spool file, and the host's view of it in UTF-8. Skipped, with the
// reason, where no X server can be started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/spoolctl_session.h"
#include "support/virtual_x.h"

namespace {

class TypedName : public SpoolctlSession {};

TEST_F(TypedName, MuessTypedInAGermanLayoutRenamesTheJob) {
    VirtualX x;  // the program's DISPLAY while it starts
    if (!x.Unusable().empty()) GTEST_SKIP() << x.Unusable();
    std::string layout = "DISPLAY=" + x.Display() + " setxkbmap de >/dev/null 2>&1";
    if (std::system(layout.c_str()) != 0) GTEST_SKIP() << "setxkbmap is not installed";
    ProgramProcess program(machine_);
    program.SetDisplay("sdl");
    ASSERT_TRUE(program.Start({"CX_POPUP=YES", "PAUSED=YES", "WX=0", "WY=20", "SPOOLDRAWER=" + drawer_.string()}));
    unsetenv("DISPLAY");
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine_); })) << program.Errors();
    if (program.Errors().find("runs headless") != std::string::npos) GTEST_SKIP() << "SDL could not open the display";
    ASSERT_TRUE(Print("beta"));
    ASSERT_TRUE(Shows(program, "listview entries=2 selected=0")) << Gadgets();
    ASSERT_TRUE(Menu("Jobs", "Rename ..."));
    ASSERT_TRUE(Shows(program, "string beta")) << Gadgets();
    for (int n = 0; n < 4; ++n) ASSERT_TRUE(Key("0x41"));  // Backspace
    ASSERT_TRUE(Shows(program, "string ")) << Gadgets();

    ASSERT_EQ(x.Xdotool("search --sync --onlyvisible --name ."), 0);
    ASSERT_EQ(x.Xdotool("search --onlyvisible --name . windowfocus --sync"), 0);
    // By their keys of the layout (xdotool type would map spare keys for them).
    ASSERT_EQ(x.Xdotool("key --delay 50 shift+m udiaeresis ssharp"), 0);
    // The field holds the Latin-1 characters, shown to the host in UTF-8.
    EXPECT_TRUE(Shows(program, "string M\xC3\xBC\xC3\x9F")) << Gadgets();
    ASSERT_TRUE(Key("Return") && Key("Return"));
    EXPECT_TRUE(program.WaitFor([&] { return std::filesystem::exists(drawer_ / "sw000M\xC3\xBC\xC3\x9F"); }))
        << program.Errors();
    std::string jobs;
    EXPECT_EQ(Spoolctl({"jobs", "--json"}, &jobs).code, 0);
    EXPECT_NE(jobs.find("\"name\": \"M\xC3\xBC\xC3\x9F\""), std::string::npos) << jobs;
    program.Signal(SIGINT);
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
}

}  // namespace
