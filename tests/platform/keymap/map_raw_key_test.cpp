// MapRawKey with the default keymap.
#include <gtest/gtest.h>

#include <string>

#include "platform/keymap.h"
#include "support/booted_platform.h"

namespace {

// Checks how raw key codes and qualifiers become characters under the default keymap. The fixture
// opens keymap.library once the platform has booted, and Map turns one event into a string that
// the table can compare. The last test calls MapRawKey itself, because it needs control over the
// buffer length.
class MapRawKey : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // library would be opened on a platform that failed to boot.
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("keymap.library", IKeymap), nullptr);
    }
    std::string Map(UWORD code, UWORD qualifier, UBYTE cls = IECLASS_RAWKEY) {
        InputEvent ie{};
        ie.ie_Class = cls;
        ie.ie_Code = code;
        ie.ie_Qualifier = qualifier;
        char buffer[4] = {};
        WORD n = IKeymap->MapRawKey(&ie, buffer, 4, nullptr);
        // The returned count gives the length, as the buffer need not end in a zero. A negative
        // count becomes "<small>", so it cannot pass for a key without characters.
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : n == 0 ? "" : "<small>";
    }
    KeymapIFace* IKeymap = nullptr;
};

TEST_F(MapRawKey, DefaultKeymapTable) {
    const struct {
        UWORD code, qualifier;
        const char* expected;
    } cases[] = {
        {0x13, 0, "r"},  // letters in lower case without qualifiers
        {0x13, IEQUALIFIER_LSHIFT, "R"},
        {0x13, IEQUALIFIER_CAPSLOCK, "R"},
        {0x01, IEQUALIFIER_CAPSLOCK, "1"},  // Caps Lock changes letters only
        {0x01, IEQUALIFIER_RSHIFT, "!"},
        {0x21, 0, "s"},
        {0x22, 0, "d"},
        {0x16, 0, "u"},
        {0x3A, IEQUALIFIER_LSHIFT, "?"},
        {0x40, 0, " "},
        {0x44, 0, "\r"},
        {0x43, 0, "\r"},
        {0x45, 0, "\x1b"},
        {0x42, 0, "\t"},
        {0x41, 0, "\b"},
        {0x46, 0, "\x7f"},
        {0x1D, IEQUALIFIER_NUMERICPAD, "1"},
        {0x33, IEQUALIFIER_CONTROL, "\x03"},  // Ctrl-C
        {0x4C, 0, ""},
        {0x5F, 0, ""},
        {0x60, 0, ""},
        {0x7A, 0, ""},                     // cursor, Help, Shift, wheel
        {0x13 | IECODE_UP_PREFIX, 0, ""},  // releases give nothing
    };
    for (const auto& c : cases) EXPECT_EQ(Map(c.code, c.qualifier), c.expected) << std::hex << c.code;
}

TEST_F(MapRawKey, OtherClassesAndSmallBuffers) {
    // As a raw key this code gives "r", so only the class can make the result empty.
    EXPECT_EQ(Map(0x13, 0, IECLASS_RAWMOUSE), "");
    InputEvent ie{};
    ie.ie_Class = IECLASS_RAWKEY;
    ie.ie_Code = 0x20;
    char c = 0;
    // With no room for even one character the result is -1, not 0, which would mean that the key
    // has none.
    EXPECT_EQ(IKeymap->MapRawKey(&ie, &c, 0, nullptr), -1);
    EXPECT_EQ(IKeymap->MapRawKey(&ie, &c, 1, IKeymap->AskKeyMapDefault()), 1);
    EXPECT_EQ(c, 'a');
}

}  // namespace
