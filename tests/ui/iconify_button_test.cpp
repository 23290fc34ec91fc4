// The iconify button in the title bar: the private class when the title
// bar image library is missing, which fires only when released on it, and
// the title bar image on a standard button when the library is there.
#include "ui/iconify_button.h"

#include "support/main_window_fixture.h"
#include "ui/window_events.h"

namespace {

// Runs the button tests with the title bar image library absent, so that the window has to fall
// back on the private class. The helpers work out where the button lies from the live window and
// gadget, so they need both to be open.
class IconifyButtonTest : public MainWindowTest {
protected:
    void SetUp() override {
        // Keeps the base SetUp from opening the window. The library has to be made absent before
        // OpenMainWindow builds the button.
        openAtStart_ = false;
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        SetLibraryAbsent("images/titlebar.image", TRUE);
        OpenMainWindow();
        ASSERT_NE(mainWindow, nullptr);
        ASSERT_NE(iconifyGadget, nullptr);
    }
    void TearDown() override {
        // Runs even when an assertion in SetUp failed, so the absence is undone in that case too.
        SetLibraryAbsent("images/titlebar.image", FALSE);
        MainWindowTest::TearDown();
    }
    // The button's box in the window, and a point inside it on the screen.
    LONG Left() const { return mainWindow->Width - 1 + iconifyGadget->LeftEdge; }
    // LeftEdge counts from the window's right edge and is negative, so Left() adds it to Width -
    // 1. The window's own position then turns the result into a screen coordinate, and half the
    // width leads to the middle of the button.
    LONG ScreenX() const { return mainWindow->LeftEdge + Left() + iconifyGadget->Width / 2; }
    LONG ScreenY() const { return mainWindow->TopEdge + iconifyGadget->Height / 2; }
    // The bevel's top edge: SHINEPEN released, SHADOWPEN pressed.
    UBYTE BevelTop() { return WindowPen(Left() + 1 + iconifyGadget->Width / 2 - 2, 0); }
    // A release on another gadget also arrives as IDCMP_GADGETUP, so the address has to match as
    // well.
    bool Fired(const std::vector<std::pair<ULONG, APTR>>& messages) const {
        for (const auto& [cls, address] : messages) {
            if (cls == IDCMP_GADGETUP && address == iconifyGadget) return true;
        }
        return false;
    }
};

TEST_F(IconifyButtonTest, WithoutTheTitleBarImageThePrivateClassSitsLeftOfTheDepthAndZoomGadgets) {
    // A private class has no public name, so a null cl_ID tells it from "buttongclass".
    EXPECT_EQ(OCLASS(iconifyGadget)->cl_ID, nullptr);
    EXPECT_EQ(mainWindow->FirstGadget, iconifyGadget);
    EXPECT_EQ(iconifyGadget->UserData, reinterpret_cast<APTR>(IconifyWindow));
    EXPECT_EQ(iconifyGadget->Height, screen_->BarHeight);
    // The button's own width serves as the measure for the depth and zoom gadgets: its right edge
    // must leave room for two such widths, less 4 pixels of tolerance.
    EXPECT_LT(Left() + iconifyGadget->Width, mainWindow->Width - 2 * iconifyGadget->Width + 4);
    EXPECT_EQ(BevelTop(), Pen(SHINEPEN));
}

TEST_F(IconifyButtonTest, PressedMovedOffAndReleasedDoesNothingAndLooksReleased) {
    host::InjectMove(ScreenX(), ScreenY());
    host::InjectButton(ScreenX(), ScreenY(), SELECTDOWN);
    host::WaitInputIdle();
    EXPECT_TRUE(iconifyGadget->Flags & GFLG_SELECTED);
    EXPECT_EQ(BevelTop(), Pen(SHADOWPEN));
    // The qualifier marks the button as still held during the move. The point 60 left and 40 down
    // lies off the gadget, so the bevel must look released before the button is let go.
    host::InjectMove(ScreenX() - 60, ScreenY() + 40, IEQUALIFIER_LEFTBUTTON);
    host::WaitInputIdle();
    EXPECT_EQ(BevelTop(), Pen(SHINEPEN));
    host::InjectButton(ScreenX() - 60, ScreenY() + 40, SELECTUP);
    EXPECT_FALSE(Fired(Drain()));
    EXPECT_FALSE(iconifyGadget->Flags & GFLG_SELECTED);
    EXPECT_EQ(BevelTop(), Pen(SHINEPEN));
}

// Leaving the button while it is held must not cancel the press for good: coming back shows it
// pressed again, and the release then counts.
TEST_F(IconifyButtonTest, MovingBackOnBeforeTheReleaseFiresIt) {
    host::InjectMove(ScreenX(), ScreenY());
    host::InjectButton(ScreenX(), ScreenY(), SELECTDOWN);
    host::InjectMove(ScreenX() - 60, ScreenY() + 40, IEQUALIFIER_LEFTBUTTON);
    host::InjectMove(ScreenX(), ScreenY(), IEQUALIFIER_LEFTBUTTON);
    host::WaitInputIdle();
    EXPECT_EQ(BevelTop(), Pen(SHADOWPEN));
    host::InjectButton(ScreenX(), ScreenY(), SELECTUP);
    EXPECT_TRUE(Fired(Drain()));
    EXPECT_EQ(BevelTop(), Pen(SHINEPEN));
}

// Calls the function directly, the same one the gadget carries in UserData. Closing must clear
// both pointers, while windowIconified stays set until the window opens again.
TEST_F(IconifyButtonTest, ItsActionClosesTheWindowAsIconifiedAndOpeningBringsItBack) {
    IconifyWindow();
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(iconifyGadget, nullptr);
    EXPECT_TRUE(windowIconified);
    OpenMainWindow();
    EXPECT_NE(mainWindow, nullptr);
    EXPECT_FALSE(windowIconified);
}

using TitleBarImageTest = MainWindowTest;

TEST_F(TitleBarImageTest, WithTheLibraryTheButtonShowsTheTitleBarImage) {
    ASSERT_NE(iconifyGadget, nullptr);
    EXPECT_STREQ(OCLASS(iconifyGadget)->cl_ID, "buttongclass");
    EXPECT_NE(iconifyGadget->GadgetRender, nullptr);
    // With the setting at 0 the reopened window has no button at all, even though the library is
    // there.
    settings[OPT_ICONIFYGADGET] = 0;
    Reopen();
    EXPECT_EQ(iconifyGadget, nullptr);
}

}  // namespace
