// The bridge's "screen size W H" on the headless display: a new size for
// the Workbench screen reaches the Workbench's mode change, which reopens
// the screen at that size; a size out of range or no number is refused
// with the reason.
#include <mutex>
#include <string>
#include <vector>

#include "display/workbench_feed.h"
#include "host/bridge_display.h"
#include "support/display_fixture.h"
#include "support/workbench_fixture.h"

namespace {

std::mutex caughtMutex;
// Filled by CatchSize and shared by the tests of this fixture, so SetUp empties it before the feed
// is registered.
std::vector<std::pair<LONG, LONG>> sizes;

void CatchSize(LONG width, LONG height) {
    std::lock_guard<std::mutex> lock(caughtMutex);
    sizes.emplace_back(width, height);
}

class ScreenSizeRequest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        sizes.clear();
        // Static because only its address is handed over, and that must stay valid after SetUp
        // returns. The null entry is the drop handler, which these tests do not need.
        static const host::WorkbenchFeed feed = {nullptr, CatchSize};
        host::SetWorkbenchFeed(&feed);
    }
    void TearDown() override {
        // Unregistered before the display goes down, the reverse of SetUp's order.
        host::SetWorkbenchFeed(nullptr);
        DisplayTest::TearDown();
    }
};

TEST_F(ScreenSizeRequest, ANewSizeReachesTheWorkbenchsModeChange) {
    bool ok = false;
    std::string text;
    // The return value says that the request was one for the display; whether it succeeded is told
    // by ok and text. A refused size therefore still returns true.
    ASSERT_TRUE(bridge::ServeDisplay({"screen", "size", "1024", "768"}, &ok, &text));
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "resized");
    std::lock_guard<std::mutex> lock(caughtMutex);
    EXPECT_EQ(sizes, (std::vector<std::pair<LONG, LONG>>{{1024, 768}}));
}

TEST_F(ScreenSizeRequest, SizesOutOfRangeAreRefused) {
    // Each row breaks one rule: width under 160, height under 120, width over 8192, a word for a
    // number, a negative width.
    const std::vector<std::vector<std::string>> refused = {
        {"screen", "size", "100", "768"},  {"screen", "size", "1024", "119"}, {"screen", "size", "9000", "768"},
        {"screen", "size", "wide", "768"}, {"screen", "size", "-640", "480"},
    };
    for (const auto& fields : refused) {
        SCOPED_TRACE(fields[2] + " " + fields[3]);
        // Starts as true, so the refusal has to be written by the call.
        bool ok = true;
        std::string text;
        ASSERT_TRUE(bridge::ServeDisplay(fields, &ok, &text));
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, "the size is two numbers, from 160 120 to 8192 8192");
    }
    std::lock_guard<std::mutex> lock(caughtMutex);
    EXPECT_TRUE(sizes.empty());
}

using ScreenSizeForTheWorkbench = WorkbenchTest;

// Here no catching feed replaces the Workbench's handler, so the request runs through to the
// screen itself. The size is read right after the call without waiting, so the reopening must be
// done when ServeDisplay returns.
TEST_F(ScreenSizeForTheWorkbench, TheWorkbenchReopensItsScreenAtTheNewSize) {
    bool ok = false;
    std::string text;
    ASSERT_TRUE(bridge::ServeDisplay({"screen", "size", "800", "600"}, &ok, &text));
    EXPECT_TRUE(ok) << text;
    // A null name means the default public screen. The lock keeps it from closing while its size
    // is read, and has to be given back or the screen could not be closed later.
    Screen* s = IIntuition->LockPubScreen(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, 800);
    EXPECT_EQ(s->Height, 600);
    IIntuition->UnlockPubScreen(nullptr, s);
}

}  // namespace
