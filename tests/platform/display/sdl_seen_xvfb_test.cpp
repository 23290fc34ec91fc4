// Whether the user may see a screen: the SDL backend says so while the
// screen's host window is mapped, and not while it is hidden. Skipped,
// with the reason, where no X server can be started.
#include "support/eventually.h"
#include "support/sdl_on_xvfb.h"

namespace {

TEST_F(SdlOnXvfb, AScreenIsSeenOnlyWhileItsHostWindowIsShown) {
    Screen* screen = intuition_->LockPubScreen(nullptr);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name ."), 0);
    EXPECT_TRUE(Eventually([&] { return host::ScreenSeen(screen); }));
    ASSERT_EQ(Xdotool("search --onlyvisible --name . windowunmap --sync"), 0);
    EXPECT_TRUE(Eventually([&] { return !host::ScreenSeen(screen); }));
    ASSERT_EQ(Xdotool("search --name . windowmap --sync"), 0);
    EXPECT_TRUE(Eventually([&] { return host::ScreenSeen(screen); }));
    intuition_->UnlockPubScreen(nullptr, screen);
}

}  // namespace
