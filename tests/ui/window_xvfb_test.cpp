// The main window under real X input: a virtual X server, the SDL backend
// and xdotool's key press and click reach the window through SDL and
// remove the selected job. Skipped, with the reason, where no X server
// can be started.
#include <thread>

#include "asl/file_requester.h"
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

// The file requester opened over the focused job list and cancelled with
// a real click: the window shows again what it showed before, its focus
// frame whole where the requester lay.
TEST_F(WindowOnXvfb, TheFocusFrameIsWholeAgainAfterTheFileRequester) {
    focusIndex = GAD_JOBLIST;
    Open();
    ASSERT_EQ(x_.Xdotool("search --sync --onlyvisible --name ."), 0);
    ASSERT_EQ(x_.Xdotool("mousemove " + std::to_string(mainWindow->LeftEdge + 30) + " " +
                         std::to_string(mainWindow->TopEdge + 5) + " click 1"),
              0);
    ASSERT_TRUE(ServedUntil([] { return (mainWindow->Flags & WFLG_WINDOWACTIVE) != 0; }));
    auto windowPens = [] {
        UWORD width = 0, height = 0;
        std::vector<UBYTE> pens = host::ComposeScreenPens(nullptr, &width, &height);
        std::vector<UBYTE> out;
        for (LONG y = mainWindow->TopEdge; y < mainWindow->TopEdge + mainWindow->Height; ++y) {
            for (LONG x = mainWindow->LeftEdge; x < mainWindow->LeftEdge + mainWindow->Width; ++x)
                out.push_back(pens.at(static_cast<size_t>(y) * width + x));
        }
        return out;
    };
    const std::vector<UBYTE> before = windowPens();
    const Gadget* list = windowGadgets[GAD_JOBLIST];
    ASSERT_EQ(before.at(static_cast<size_t>(list->TopEdge + list->Height / 2) * mainWindow->Width + list->LeftEdge - 2),
              drawInfo->dri_Pens[FILLPEN]);  // the focus frame's outer line
    bool clicked = false;
    std::thread user([&] {
        if (!Eventually([] { return !asl::ListFileRequests().empty(); })) return;
        asl::FileRequestInfo info = asl::ListFileRequests().back();
        if (!Eventually([&] { return asl::FileRequestIdle(info.id); })) return;
        // Cancel, its last gadget at the bottom right; the host window shows
        // the screen at the top left, one pixel for one.
        LONG x = 0, y = 0;
        {
            gfx::DisplayLock lock(gfx::DisplayMutex());
            Gadget* cancel = info.window->FirstGadget;
            while (cancel->NextGadget != nullptr) cancel = cancel->NextGadget;
            x = info.window->LeftEdge + cancel->LeftEdge + cancel->Width / 2;
            y = info.window->TopEdge + cancel->TopEdge + cancel->Height / 2;
        }
        clicked = x_.Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1") == 0;
    });
    EXPECT_EQ(RequestFile("Print ...", nullptr, nullptr, FALSE), 0);
    user.join();
    ASSERT_TRUE(clicked);
    std::vector<UBYTE> after;
    ServedUntil([&] { return (after = windowPens()) == before; });
    ASSERT_EQ(after.size(), before.size());
    size_t first = 0;
    while (first < after.size() && after[first] == before[first]) ++first;
    EXPECT_EQ(first, after.size()) << "differs first at " << first % mainWindow->Width << ","
                                   << first / mainWindow->Width;
}

}  // namespace
