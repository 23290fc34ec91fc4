// UTF-8 into the machine's Latin-1: what Latin-1 has becomes its byte,
// what it lacks one '?', a byte of no sequence stays, and a sequence cut
// between pieces comes out whole in the next.
#include "host/latin1_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Latin1Text, EachCharacterBecomesOneByte) {
    struct Case {
        std::string utf8;
        std::string latin1;
    };
    const Case cases[] = {
        {"Gr\xc3\xbc\xc3\237e", "Gr\xfc\337e"},
        {"20 \xe2\x82\xac", "20 ?"},                // the euro sign: not in Latin-1
        {"\xf0\x9f\x96\xa8 printer", "? printer"},  // four bytes, one character
        {"caf\xe9 \xff", "caf\xe9 \xff"},           // Latin-1 already
        {"\xe0\x80\xaf", "?"},                      // an overlong '/' is no '/'
        {"\xc3(", "\xc3("},                         // a lead without its follower
        {"plain\r\n\f", "plain\r\n\f"},
    };
    for (const Case& c : cases) {
        bridge::Latin1Text text;
        std::string latin1 = text.Add(c.utf8);
        EXPECT_EQ(latin1 + text.End(), c.latin1) << c.utf8;
    }
}

TEST(Latin1Text, ASequenceCutBetweenPiecesComesOutWhole) {
    bridge::Latin1Text text;
    EXPECT_EQ(text.Add("Gr\xc3"), "Gr");
    EXPECT_EQ(text.Add("\xbc\xe2\x82"), "\xfc");
    EXPECT_EQ(text.Add("\xac!"), "?!");
    EXPECT_EQ(text.Add("end \xe2\x82"), "end ");
    EXPECT_EQ(text.End(), "\xe2\x82");  // cut by the text's end: its bytes as they are
}

}  // namespace
