// The window's fit rules: its height without WH and with a WH beyond the
// screen, the fall-back to the default font, the window that does not open
// with that font either, and a PUBSCREEN that does not exist.
#include <string>

#include "support/main_window_fixture.h"

namespace {

// Opens nothing by itself: each test sets the display and the settings.
class FitTest : public MainWindowTest {
protected:
    void SetUp() override {
        openAtStart_ = false;
        Display(displayConfig_.emplace());
        MainWindowTest::SetUp();
    }
    virtual void Display(host::DisplayConfig& config) {
        config.screenWidth = 640;
        config.screenHeight = 480;
    }
    LONG ListRows() const { return (jobListView->Height - 4) / fontHeight; }
};

TEST_F(FitTest, WithoutHeightTheListFillsAQuarterOfTheScreenWithWholeLines) {
    windowHeight = 0;
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(jobListView->Height, 480 / 4 / fontHeight * fontHeight + 4);
    EXPECT_EQ((jobListView->Height - 4) % fontHeight, 0);
    EXPECT_EQ(ListRows(), 480 / 4 / fontHeight);
    EXPECT_EQ(mainWindow->Height, windowHeight);
    EXPECT_EQ(mainWindow->TopEdge, screen_->BarHeight + 1);  // no WY: just below the screen's title bar
}

TEST_F(FitTest, AHeightItAsksForIsTheWindowsHeight) {
    windowHeight = 300;
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(mainWindow->Height, 300);
}

TEST_F(FitTest, AHeightBeyondTheScreenGivesTheScreensHeight) {
    windowHeight = 2000;
    windowTop = 0;
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(mainWindow->Height, 480);
    EXPECT_EQ(windowFont, drawInfo->dri_Font);
}

class WideScreenFontTest : public FitTest {
    void Display(host::DisplayConfig& config) override {
        FitTest::Display(config);
        config.screenFontSize = 28;
    }
};

TEST_F(WideScreenFontTest, AScreenFontTooWideForTheScreenFallsBackToTheDefaultFont) {
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(windowFont, IGraphics->DefaultFont());
    EXPECT_NE(drawInfo->dri_Font, windowFont);
    EXPECT_EQ(fontHeight, IGraphics->DefaultFont()->tf_YSize);
    EXPECT_EQ(titleFontHeight, 28);
    EXPECT_LE(mainWindow->Width, 640);
    // the next opening starts with the screen font again and falls back again
    CloseMainWindow();
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(windowFont, IGraphics->DefaultFont());
}

class NarrowScreenTest : public FitTest {
    void Display(host::DisplayConfig& config) override {
        FitTest::Display(config);
        config.screenWidth = 300;
    }
};

TEST_F(NarrowScreenTest, AWindowThatDoesNotFitWithTheDefaultFontDoesNotOpen) {
    RequesterWatch watch;
    OpenMainWindow();
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(watch.Texts(), std::vector<std::string>{"Cannot open window\nProgram continues!"});
    EXPECT_EQ(windowScreen, nullptr);
    EXPECT_EQ(gadgetList, nullptr);
    EXPECT_EQ(fileRequester, nullptr);
}

class DefaultScreenFontTest : public FitTest {
    void Display(host::DisplayConfig& config) override {
        FitTest::Display(config);
        config.screenFontSize = config.defaultFontSize;
    }
};

TEST_F(DefaultScreenFontTest, AHeightBeyondTheScreenWithTheDefaultFontOpensNoWindow) {
    RequesterWatch watch;
    windowHeight = 2000;
    OpenMainWindow();
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(watch.Texts(), std::vector<std::string>{"Cannot open window\nProgram continues!"});
    windowHeight = 0;
    OpenMainWindow();
    EXPECT_NE(mainWindow, nullptr);
}

TEST_F(FitTest, APublicScreenThatIsNotThereGivesTheDefaultOne) {
    RequesterWatch watch;
    static char name[] = "NoSuchScreen";
    settings[OPT_PUBSCREEN] = reinterpret_cast<intptr_t>(name);
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(mainWindow->WScreen, screen_);
    EXPECT_TRUE(watch.Texts().empty());
}

}  // namespace
