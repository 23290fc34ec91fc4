// The SDL backend for real: a virtual X server, real X key presses and
// clicks through xdotool, and the IDCMP messages they become. Skipped,
// with the reason, where no X server can be started.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/intuition.h"
#include "support/sdl_on_xvfb.h"

namespace {

TEST_F(SdlOnXvfb, RealKeysAndClicksBecomeIdcmpMessages) {
    Window* w = intuition_->OpenWindowTags(WA_Left, 50, WA_Top, 50, WA_Width, 300, WA_Height, 200, WA_Title, "Input",
                                           WA_Flags, WFLG_DRAGBAR | WFLG_ACTIVATE | WFLG_RMBTRAP, WA_IDCMP,
                                           IDCMP_RAWKEY | IDCMP_MOUSEBUTTONS, TAG_DONE);
    ASSERT_NE(w, nullptr);
    // The host window must be viewable before the pointer and keys reach it;
    // the virtual server has no other windows.
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name ."), 0);
    ASSERT_EQ(Xdotool("mousemove 150 150"), 0);
    ASSERT_EQ(Xdotool("click 1"), 0);
    auto clicks = Collect(w, 2);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].Class, IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(clicks[0].Code, SELECTDOWN);
    EXPECT_EQ(clicks[0].MouseX, 100);
    EXPECT_EQ(clicks[0].MouseY, 100);
    EXPECT_EQ(clicks[1].Code, SELECTUP);
    ASSERT_EQ(Xdotool("key Return"), 0);
    ASSERT_EQ(Xdotool("key shift+r"), 0);
    ASSERT_EQ(Xdotool("key F1"), 0);
    auto keys = Collect(w, 8);
    std::vector<std::pair<UWORD, bool>> seen;
    for (const auto& m : keys) {
        ASSERT_EQ(m.Class, IDCMP_RAWKEY);
        seen.push_back({m.Code, (m.Qualifier & IEQUALIFIER_LSHIFT) != 0});
    }
    // The host may release Shift before or after R; R's press is shifted.
    std::sort(seen.begin(), seen.end());
    std::vector<std::pair<UWORD, bool>> want = {{0x13, true},  {0x44, false}, {0x5F, false}, {0x60, true},
                                                {0x93, false}, {0xC4, false}, {0xDF, false}, {0xE0, false}};
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(seen[i].first, want[i].first);
        if (want[i].first == 0x13) {
            EXPECT_TRUE(seen[i].second);
        }
    }
    intuition_->CloseWindow(w);
}

}  // namespace
