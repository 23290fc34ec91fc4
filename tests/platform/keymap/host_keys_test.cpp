// Key presses that carry the host's characters: they type those, a dead
// key types nothing, and command keys and plain events keep the default
// keymap's characters by the key's place.
#include "keymap/host_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const UWORD kKeyY = 0x15;  // the US y's place, the German z's

std::string Typed(const InputEvent& event) {
    char chars[8] = {};
    LONG count = keymap::MapKey(&event, chars, sizeof chars);
    return count > 0 ? std::string(chars, static_cast<size_t>(count)) : std::string();
}

InputEvent Press(UWORD code, UWORD qualifier = 0) {
    InputEvent event{};
    event.ie_Class = IECLASS_RAWKEY;
    event.ie_Code = code;
    event.ie_Qualifier = qualifier;
    return event;
}

TEST(HostKeys, APressTypesWhatTheHostTypedWithIt) {
    struct Case {
        const char* host;       // attached, or nullptr for none
        UWORD qualifier;
        const char* typed;
    };
    const Case cases[] = {
        {"z", 0, "z"},                         // the host's layout
        {"\xFC", 0, "\xFC"},                   // Latin-1 from the host
        {"EUR", 0, "EUR"},                     // a substitute of several
        {"", 0, ""},                           // a dead key
        {"z", IEQUALIFIER_CONTROL, "\x19"},    // Control-Y by the place
        {"z", IEQUALIFIER_RCOMMAND, "y"},      // a command key by the place
        {nullptr, 0, "y"},                     // not the host's: the default keymap
        {"abcdefghij", 0, "abcdefg"},          // at most seven
    };
    for (const Case& c : cases) {
        InputEvent event = Press(kKeyY, c.qualifier);
        if (c.host) keymap::AttachHostChars(&event, c.host);
        EXPECT_EQ(Typed(event), c.typed) << (c.host ? c.host : "(none)");
    }
}

TEST(HostKeys, AReleaseTypesNothing) {
    InputEvent event = Press(kKeyY | IECODE_UP_PREFIX);
    keymap::AttachHostChars(&event, "z");
    EXPECT_EQ(Typed(event), "");
}

TEST(HostKeys, ABufferTooSmallIsSaid) {
    InputEvent event = Press(kKeyY);
    keymap::AttachHostChars(&event, "EUR");
    char chars[2];
    EXPECT_EQ(keymap::MapKey(&event, chars, sizeof chars), -1);
}

}  // namespace
