// FormatText: RawDoFmt's conversions with arguments packed one per slot.
#include "core/format_text.h"

#include <cstring>

#include "support/booted_platform.h"

namespace {

using TextFormatting = BootedPlatform;

// Formats into a caller's buffer and compares the text, first for the conversions, then for the
// cut at the buffer's end. FormatText takes the size from an array or as an explicit argument.
TEST_F(TextFormatting, PacksIntegersAndStringsInOrder) {
    char buffer[128];
    FormatText(buffer, "sw%03ld%s", LONG(7), "Letter");
    EXPECT_STREQ(buffer, "sw007Letter");
    FormatText(buffer, "%s.%.3s", "Letter", "007xyz");
    EXPECT_STREQ(buffer, "Letter.007");
    FormatText(buffer, "RAWPRINTERDATA UNIT %ld PRINTCOUNT %ld%s", LONG(2), LONG(-3), " LOCKED");
    EXPECT_STREQ(buffer, "RAWPRINTERDATA UNIT 2 PRINTCOUNT -3 LOCKED");
    FormatText(buffer, "Copying '%s' ... %ld%%", "a", ULONG(100));
    EXPECT_STREQ(buffer, "Copying 'a' ... 100%");
    FormatText(buffer, "no arguments");
    EXPECT_STREQ(buffer, "no arguments");
    // A typed variable, so the argument is packed as a string pointer; a null string prints as
    // nothing.
    const char* none = nullptr;
    FormatText(buffer, "[%s]", none);
    EXPECT_STREQ(buffer, "[]");
}

TEST_F(TextFormatting, ATextLongerThanTheBufferIsCutAndEnded) {
    struct Case {
        size_t size;
        const char* expected;
    };
    // "sw007Letter" has 11 characters, so 12 bytes just hold it with its NUL, 5 leave room for
    // four characters and 1 for the NUL alone.
    for (const Case& c : {Case{1, ""}, Case{5, "sw00"}, Case{12, "sw007Letter"}, Case{13, "sw007Letter"}}) {
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        FormatText(buffer, c.size, "sw%03ld%s", LONG(7), "Letter");
        EXPECT_STREQ(buffer, c.expected) << c.size;
        for (size_t i = c.size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'x') << "byte " << i << " written";
    }
    // Seven characters and the NUL fit, so the cut falls inside the first argument.
    char small[8];
    FormatText(small, "%s and %s", "a long text", "more");
    EXPECT_STREQ(small, "a long ");
}

}  // namespace
