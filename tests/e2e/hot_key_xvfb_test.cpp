// The hot key through real X events: the program on the SDL display of a
// virtual X server, the default hot key pressed on its host window, and
// the program's window open in the machine. Skipped, with the reason,
// where no X server can be started.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"
#include "support/virtual_x.h"

namespace {

std::string Windows(const std::filesystem::path& root) {
    std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(root));
    if (!spoolctl->Start({"windows"}, "/dev/null")) return "";
    spoolctl->Wait();
    return spoolctl->Output();
}

TEST(HotKeyOnXvfb, TheDefaultHotKeyOnTheHostWindowOpensTheProgramsWindow) {
    VirtualX x;  // the program's DISPLAY while it starts
    if (!x.Unusable().empty()) GTEST_SKIP() << x.Unusable();
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    ProgramProcess program(root.Path());
    program.SetDisplay("sdl");
    ASSERT_TRUE(program.Start({"CX_POPUP=NO"}));
    unsetenv("DISPLAY");
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(root.Path()); })) << program.Errors();
    if (program.Errors().find("runs headless") != std::string::npos) GTEST_SKIP() << "SDL could not open the display";
    ASSERT_EQ(Windows(root.Path()), "");
    // The host window must be viewable before keys reach it.
    ASSERT_EQ(x.Xdotool("search --sync --onlyvisible --name ."), 0);
    ASSERT_EQ(x.Xdotool("search --onlyvisible --name . windowfocus --sync"), 0);
    ASSERT_EQ(x.Xdotool("key shift+alt+p"), 0);
    EXPECT_TRUE(program.WaitFor([&] { return Windows(root.Path()).find("Spoolsteward") != std::string::npos; }, 10))
        << Windows(root.Path());
    program.Signal(SIGINT);
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
}

}  // namespace
