// The main window under real X input: a virtual X server, the SDL backend
// and xdotool's key press and click reach the window through SDL and
// remove the selected job. Skipped, with the reason, where no X server
// can be started.
#include "display/display.h"
#include "support/eventually.h"
#include "support/virtual_x.h"
#include "support/window_fixture.h"

namespace {

class WindowOnXvfb : public WindowTest {
protected:
    void SetUp() override {
        if (!x_.Unusable().empty()) GTEST_SKIP() << x_.Unusable();
        host::DisplayConfig& config = displayConfig_.emplace();
        config.backend = "sdl";
        config.screenWidth = 640;
        config.screenHeight = 480;
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        if (std::string(host::DisplayBackendName()) != "sdl") GTEST_SKIP() << "SDL could not open the X display";
    }
    // Serves the window until `done` holds.
    static bool ServedUntil(const std::function<bool()>& done) {
        return Eventually([&] {
            Serve();
            return done();
        });
    }

    VirtualX x_;  // made before the machine boots, gone after it shut down
};

TEST_F(WindowOnXvfb, ARealKeyAndClickRemoveTheSelectedJob) {
    Queue("sw000a", true, 0);
    Queue("sw001b", true, 0);
    selectedIndex = 0;
    Open();
    ASSERT_EQ(x_.Xdotool("search --sync --onlyvisible --name ."), 0);
    // The screen's host window sits at the top left, one pixel for one.
    ASSERT_EQ(x_.Xdotool("mousemove " + std::to_string(mainWindow->LeftEdge + mainWindow->Width / 2) + " " +
                         std::to_string(mainWindow->TopEdge + 5)),
              0);
    ASSERT_EQ(x_.Xdotool("key Down"), 0);
    ASSERT_TRUE(ServedUntil([] { return selectedIndex == 1; }));
    ASSERT_EQ(x_.Xdotool("mousemove " + std::to_string(mainWindow->LeftEdge + removeButton->LeftEdge + 5) + " " +
                         std::to_string(mainWindow->TopEdge + removeButton->TopEdge + 5) + " click 1"),
              0);
    ASSERT_TRUE(ServedUntil([&] { return FindJob("sw000a") == nullptr; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw001b"}));
    EXPECT_FALSE(HostExists("sw000a"));
}

// The host window is titled with the program's name and the screen's
// title, which the active window sets.
TEST_F(WindowOnXvfb, TheHostWindowIsTitledWithTheProgramAndTheScreensTitle) {
    host::SetHostWindowName("Spoolsteward");
    Open();
    EXPECT_TRUE(ServedUntil([&] { return x_.Xdotool("search --name '^Spoolsteward 39.38'") == 0; }));
    CloseMainWindow();
    EXPECT_TRUE(ServedUntil([&] { return x_.Xdotool("search --name '^Spoolsteward - Workbench$'") == 0; }));
    host::SetHostWindowName("");
}

}  // namespace
