// Texts of several lines in an answer line: escaped, they hold no newline
// or tab, and they read back as they were; the older lists' \n between
// lines reads back as line breaks.
#include <gtest/gtest.h>

#include "host/protocol/bridge_protocol.h"

namespace {

TEST(EscapeText, EveryTextReadsBackAsItWas) {
    for (std::string text :
         {"", "one line", "two\nlines", "a\ttab", "a back\\slash", "\\n as written", "\\\\n\n\t\\", "ends in \\"}) {
        std::string escaped = bridge::EscapeText(text);
        EXPECT_EQ(escaped.find_first_of("\n\t"), std::string::npos) << escaped;
        EXPECT_EQ(bridge::UnescapeText(escaped), text) << escaped;
    }
}

TEST(EscapeText, TheEscapesAreTheProtocols) {
    EXPECT_EQ(bridge::EscapeText("a\nb\tc\\d"), "a\\nb\\tc\\\\d");
    EXPECT_EQ(bridge::UnescapeText("first\\nsecond"), "first\nsecond");
    EXPECT_EQ(bridge::UnescapeText("C:\\x stays"), "C:\\x stays");
}

}  // namespace
