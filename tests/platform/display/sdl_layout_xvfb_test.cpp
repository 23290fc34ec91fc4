// Typing on the host's keyboard in its own layout: with a German layout on
// a virtual X server, the keys that xdotool presses for "Müß" and a dead
// key's accent give the machine those characters in Latin-1, while the
// raw key codes stay those of the keys' places. Skipped, with the reason,
// where no X server can be started.
#include <cstdlib>
#include <string>
#include <vector>

#include "keymap/host_keys.h"
#include "platform/intuition.h"
#include "support/sdl_on_xvfb.h"

namespace {

class SdlLayoutOnXvfb : public SdlOnXvfb {
protected:
    // The characters of the key presses among `messages`, as a text field
    // or MapRawKey reads them.
    static std::string Typed(const std::vector<IntuiMessage>& messages) {
        std::string typed;
        for (const IntuiMessage& m : messages) {
            char chars[8];
            LONG count = keymap::MapKey(m.Code, m.Qualifier, m.IAddress, chars, sizeof chars);
            if (count > 0) typed.append(chars, static_cast<size_t>(count));
        }
        return typed;
    }
    bool German() {
        std::string command = "DISPLAY=" + x_.Display() + " setxkbmap de >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(SdlLayoutOnXvfb, AGermanKeyboardTypesItsCharacters) {
    if (!German()) GTEST_SKIP() << "setxkbmap is not installed (scripts/install-deps brings x11-xkb-utils)";
    Window* w = intuition_->OpenWindowTags(WA_Left, 50, WA_Top, 50, WA_Width, 300, WA_Height, 200, WA_Title, "Input",
                                           WA_Flags, WFLG_DRAGBAR | WFLG_ACTIVATE | WFLG_RMBTRAP, WA_IDCMP,
                                           IDCMP_RAWKEY | IDCMP_MOUSEBUTTONS, TAG_DONE);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name ."), 0);
    ASSERT_EQ(Xdotool("mousemove 150 150"), 0);
    ASSERT_EQ(Xdotool("click 1"), 0);
    ASSERT_EQ(Collect(w, 2).size(), 2u);

    // M, ü, ß and z by their keys of the layout (xdotool type would map
    // spare keys for them): Shift and four keys, pressed and released.
    ASSERT_EQ(Xdotool("key --delay 50 shift+m udiaeresis ssharp z"), 0);
    std::vector<IntuiMessage> keys = Collect(w, 10);
    EXPECT_EQ(Typed(keys), "M\xFC\xDFz");
    // The German z lies where the US layout has y: its raw code is y's place.
    bool zAtItsPlace = false;
    for (const IntuiMessage& m : keys) zAtItsPlace = zAtItsPlace || m.Code == 0x15;
    EXPECT_TRUE(zAtItsPlace);

    // A dead key's accent and e make one é; the accent alone types nothing.
    ASSERT_EQ(Xdotool("key --delay 50 dead_acute e"), 0);
    EXPECT_EQ(Typed(Collect(w, 4)), "\xE9");
    intuition_->CloseWindow(w);
}

}  // namespace
