// The display demo on the headless display: its button asks through an
// EasyRequest, its gauge shows the answer, keys move the gauge, resizing
// relays it out and the close gadget ends it.
#include "examples/display_demo/demo_window.h"

#include <thread>

#include "display/display.h"
#include "display/display_control.h"
#include "intuition/easy_request.h"
#include "support/booted_platform.h"

namespace {

class DemoTest : public BootedPlatform {
protected:
    // The headless backend has to be set before the base SetUp boots the platform. A fatal failure
    // there only returns from the base method, so it is checked here before any library is opened.
    void SetUp() override {
        displayConfig_.emplace().backend = "headless";
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("graphics.library", graphics), nullptr);
        ASSERT_NE(OpenInterface("intuition.library", intuition), nullptr);
        ASSERT_TRUE(demo.Open(intuition, graphics));
    }
    // Runs even when SetUp stopped early, so Close may meet a window that never opened. The window
    // goes before the platform it was opened on.
    void TearDown() override {
        demo.Close();
        BootedPlatform::TearDown();
    }
    // The pen at a screen position, read from the composed screen, which is stored row by row: on
    // a screen 640 wide, (5, 2) is entry 1285. An index past the end throws.
    UBYTE Pen(LONG x, LONG y) {
        UWORD w = 0, h = 0;
        auto pens = host::ComposeScreenPens(nullptr, &w, &h);
        return pens.at(static_cast<size_t>(y) * w + x);
    }

    GraphicsIFace* graphics = nullptr;
    IntuitionIFace* intuition = nullptr;
    DemoWindow demo;
};

TEST_F(DemoTest, AskingShowsTheAnswerInTheGauge) {
    Window* w = demo.window;
    // The answer has to come from a second thread, because Handle is busy with the requester until
    // someone answers it. The thread polls for about two seconds at least before giving up.
    std::thread user([&] {
        for (int i = 0; i < 2000 && intui::ListRequesters().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto open = intui::ListRequesters();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].text, "Print the test page\nof Report?");
        intui::AnswerRequester(open[0].id, 2);  // "Later"
    });
    host::InjectClick(w->LeftEdge + demo.button->LeftEdge + 4, w->TopEdge + demo.button->TopEdge + 4);
    host::WaitInputIdle();
    EXPECT_TRUE(demo.Handle());
    user.join();
    EXPECT_EQ(demo.lastAnswer, 2);
    EXPECT_STREQ(demo.status, "Answer 2");
}

TEST_F(DemoTest, KeysMoveTheGaugeAndResizingRefreshes) {
    Window* w = demo.window;
    LONG gx = w->LeftEdge + demo.gauge.LeftEdge, gy = w->TopEdge + demo.gauge.TopEdge + 2;
    // Two pixels inside the right end of a 40 per cent fill, within a one pixel frame: a gauge 202
    // wide has 200 inside, so this is gx + 79.
    LONG at40 = gx + 1 + (40 * (demo.gauge.Width - 2)) / 100 - 2;
    EXPECT_EQ(Pen(at40, gy), demo.dri->dri_Pens[BACKGROUNDPEN]);
    host::InjectKeyStroke(0x4C, 0);
    host::WaitInputIdle();
    EXPECT_TRUE(demo.Handle());
    EXPECT_EQ(demo.level, 40u);
    EXPECT_EQ(Pen(at40, gy), demo.dri->dri_Pens[FILLPEN]);
    // Drag the size gadget down by 40 pixels.
    LONG sx = w->LeftEdge + w->Width - 4, sy = w->TopEdge + w->Height - 4;
    host::InjectMove(sx, sy);
    host::InjectButton(sx, sy, SELECTDOWN);
    host::WaitInputIdle();
    // The drag is split in two: the press brings a message that Handle must answer before the
    // moves and the release are sent.
    IExec->WaitPort(w->UserPort);
    EXPECT_TRUE(demo.Handle());  // replies to the size verify
    host::InjectMove(sx, sy + 40, IEQUALIFIER_LEFTBUTTON);
    host::InjectButton(sx, sy + 40, SELECTUP);
    host::WaitInputIdle();
    EXPECT_TRUE(demo.Handle());
    EXPECT_EQ(w->Height, 300);
    // The gauge follows the bottom edge, keeping 8 pixels between itself and the border.
    EXPECT_EQ(demo.gauge.TopEdge, 300 - w->BorderBottom - demo.gauge.Height - 8);
    EXPECT_GE(demo.refreshes, 1);
    host::InjectClick(w->LeftEdge + 3, w->TopEdge + 3);  // the close gadget
    host::WaitInputIdle();
    EXPECT_FALSE(demo.Handle());
}

}  // namespace
