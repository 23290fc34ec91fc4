// spoolctl's texts from the machine: UTF-8 that came from the host stays,
// the machine's own Latin-1 becomes UTF-8, and widths count characters.
#include "host_text.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: `machine` goes into HostText, `host` is the exact byte sequence expected
// back, and `width` is the column count expected for that result.
struct TextCase {
    const char* name;
    std::string machine;
    std::string host;
    size_t width;
};

class HostTexts : public ::testing::TestWithParam<TextCase> {};

// The width is taken from the converted text, not from the input, so a failed conversion usually
// shows up in both checks.
TEST_P(HostTexts, AreUtf8WithOneColumnACharacter) {
    const TextCase& c = GetParam();
    std::string host = spoolctl::HostText(c.machine);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(spoolctl::HostWidth(host), c.width);
}

// "Caf\xe9 \xfc" grows from 6 to 8 bytes but stays 6 columns wide. In "ab\xc3" the last byte opens
// a two-byte sequence that never ends, so it is taken as one Latin-1 character and becomes
// \xc3\x83.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostTexts,
    ::testing::Values(TextCase{"Ascii", "sw000report", "sw000report", 11},
                      TextCase{"Latin1", "Caf\xe9 \xfc", "Caf\xc3\xa9 \xc3\xbc", 6},
                      TextCase{"Utf8FromTheHost", "\xc3\x9cn\xc3\xaf \xe2\x82\xac \xf0\x9f\x96\xa8",
                               "\xc3\x9cn\xc3\xaf \xe2\x82\xac \xf0\x9f\x96\xa8", 7},
                      TextCase{"ACutSequenceIsLatin1", "ab\xc3", "ab\xc3\x83", 3},
                      TextCase{"AnOverlongFormIsLatin1", "\xc0\xaf", "\xc3\x80\xc2\xaf", 2},
                      TextCase{"ASurrogateIsLatin1", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80", 3},
                      TextCase{"Empty", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
