// The border of texts: UTF-8 to Latin-1 with one substitute for what
// Latin-1 lacks, Latin-1 back to UTF-8, text detection in chunks, and host
// file names that always open the same file again.
#include "utility/host_text.h"

#include <gtest/gtest.h>

namespace {

struct Crossing {
    const char* host;
    const char* machine;
};

TEST(HostText, EachHostTextHasOneMachineForm) {
    const Crossing cases[] = {
        {"plain", "plain"},
        {"Gr\xC3\xBC\xC3\x9F" "e, na\xC3\xAFve caf\xC3\xA9", "Gr\xFC\xDF" "e, na\xEFve caf\xE9"},
        {"\xC2\xBF\xC2\xBD", "\xBF\xBD"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},                       // beyond Latin-1
        {"\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC\xC5\x93", "\"q\" EURoe"},  // transliterated
        {"\xF0\x9F\x98\x80!", "?!"},                                // four bytes
        {"a\xFC" "b", "a?b"},                                       // Latin-1 bytes are no UTF-8
        {"\xC0\xAF", "??"},                                         // overlong
        {"\xED\xA0\x80", "???"},                                    // surrogate
        {"cut \xE6\x97", "cut ?"},                                  // ends inside a character
    };
    for (const Crossing& c : cases) EXPECT_EQ(utility::MachineText(c.host), c.machine) << c.host;
}

TEST(HostText, MachineTextReadsBackAsUtf8) {
    EXPECT_EQ(utility::HostText("M\xFCller \xBF\xBD"), "M\xC3\xBCller \xC2\xBF\xC2\xBD");
    EXPECT_EQ(utility::HostText("ascii"), "ascii");
}

TEST(HostText, Utf8TextIsToldFromLatin1AndAscii) {
    EXPECT_TRUE(utility::IsUtf8Text("caf\xC3\xA9\n", true));
    EXPECT_FALSE(utility::IsUtf8Text("caf\xE9\n", true));
    EXPECT_FALSE(utility::IsUtf8Text("plain ascii\n", true));
    EXPECT_TRUE(utility::IsUtf8Text("caf\xC3\xA9 \xE2\x82", false));  // more may come
    EXPECT_FALSE(utility::IsUtf8Text("caf\xC3\xA9 \xE2\x82", true));
}

TEST(HostText, AStreamJoinsCharactersCutBetweenChunks) {
    utility::MachineTextStream stream;
    std::string out = stream.Convert("Gr\xC3", false);
    out += stream.Convert("\xBC\xC3\x9F" "e \xE2\x82", false);
    out += stream.Convert("\xAC", false);
    out += stream.Convert(" \xE6", true);
    EXPECT_EQ(out, "Gr\xFC\xDF" "e EUR ?");
}

TEST(HostText, AStreamDecodesCharactersCutBetweenChunks) {
    utility::Utf8Stream stream;
    std::u32string out = stream.Decode("a\xE2\x82", false);
    EXPECT_FALSE(stream.Idle());
    out += stream.Decode("\xAC\xFC", false);
    EXPECT_TRUE(stream.Idle());
    out += stream.Decode("\xC3", true);
    EXPECT_EQ(out, U"a\u20AC??");
}

TEST(HostText, HostNamesHaveAMachineFormThatOpensThemAgain) {
    const Crossing cases[] = {
        {"report.txt", "report.txt"},
        {"M\xC3\xBCller.txt", "M\xFCller.txt"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xA4" "65E5\xA4\xA4" "672C\xA4.txt"},
        {"old\xFC.txt", "old\xA4" "FC\xA4.txt"},                  // a Latin-1 name on the host
        {"\xF0\x9F\x98\x80", "\xA4" "01F600\xA4"},
        {"price \xC2\xA4 5", "price \xA4 5"},                     // the sign alone stays
        {"\xC2\xA4" "65E5\xC2\xA4", "\xA4" "00A4\xA4" "65E5\xA4" "00A4\xA4"},  // the sign as it would read
        {"\xE6\x97\xA5\xC2\xA4", "\xA4" "65E5\xA4\xA4" "00A4\xA4"},
    };
    for (const Crossing& c : cases) {
        EXPECT_EQ(utility::MachineName(c.host), c.machine) << c.host;
        EXPECT_EQ(utility::HostName(c.machine), c.host) << c.host;
    }
}

TEST(HostText, MachineNamesThatAreNoEscapesStayThemselves) {
    for (const char* machine : {"a\xA4" "41\xA4", "a\xA4" "00E9\xA4", "\xA4" "65e5\xA4", "\xA4\xA4", "x\xA4"}) {
        EXPECT_EQ(utility::MachineName(utility::HostName(machine)), machine) << machine;
    }
}

}  // namespace
