// The manual at the real program's window, headless, through spoolctl:
// the Help key shows it over the window with its Contents, a link is
// followed with Tab and Return, a job printed meanwhile waits, and Esc
// closes it; the window is active again with that job in its list. The
// pictures of docs/ come from here: they go to $SPOOLSTEWARD_PICTURES
// when set, else into the test's root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_process.h"
#include "support/spoolctl_session.h"

namespace {

class HelpSession : public SpoolctlSession {
protected:
    std::string Windows() {
        std::string listed;
        return Spoolctl({"windows"}, &listed).code == 0 ? listed : "";
    }
    // Waits until the front window, the active one, has that title.
    bool InFront(ProgramProcess& program, const std::string& title) {
        return program.WaitFor([&] { return Windows().rfind(title + " [active]\n", 0) == 0; });
    }
    // A picture of the screen, of some size.
    bool Picture(const std::string& name) {
        const char* pictures = std::getenv("SPOOLSTEWARD_PICTURES");
        std::filesystem::path path = std::filesystem::path(pictures ? pictures : root_.c_str()) / name;
        return Spoolctl({"screenshot", path.string()}).code == 0 && std::filesystem::file_size(path) > 1000;
    }
};

TEST_F(HelpSession, HelpShowsTheManualAndTheWindowGoesOnAfterIt) {
    ProgramProcess program(machine_);
    ASSERT_TRUE(program.Start({"CX_POPUP=YES", "PAUSED=YES", "SPOOLDRAWER=" + drawer_.string()}));
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine_); })) << program.Errors();
    ASSERT_TRUE(Print("alpha"));
    ASSERT_TRUE(Shows(program, "listview entries=2 selected=0")) << Gadgets();

    ASSERT_TRUE(Key("help"));
    ASSERT_TRUE(InFront(program, "Spoolsteward: Contents")) << Windows();
    std::string buttons = Gadgets();
    EXPECT_NE(buttons.find("button Contents\nbutton Index\n"), std::string::npos) << buttons;
    EXPECT_NE(buttons.find("button Browse >\n"), std::string::npos) << buttons;
    EXPECT_TRUE(Picture("manual-contents.png"));

    // The program waits in the manual; what is printed meanwhile is spooled.
    ASSERT_TRUE(Print("beta"));
    ASSERT_TRUE(Key("Tab") && Key("Return"));  // the first link of the contents
    ASSERT_TRUE(InFront(program, "What it does")) << Windows();
    EXPECT_TRUE(Picture("manual-introduction.png"));

    ASSERT_TRUE(Key("Esc"));
    ASSERT_TRUE(InFront(program, "Spoolsteward: Hotkey = <shift alt p>")) << Windows();
    EXPECT_EQ(Windows().find("What it does"), std::string::npos);
    ASSERT_TRUE(Shows(program, "listview entries=3 selected=0")) << Gadgets();
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(Shows(program, "listview entries=3 selected=1")) << Gadgets();

    ASSERT_EQ(Spoolctl({"menu", "Project", "Quit"}).code, 0);
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
}

}  // namespace
