/*
 * Checks pattern matching on plain text first, then the walks through drawers that are built on
 * it. A pattern is parsed into a buffer, and that buffer goes to the matching call of the same
 * kind, with or without regard to case. A walk keeps its state in an AnchorPath: MatchFirst starts
 * it, MatchNext goes on, and MatchEnd lets go of its locks, which is also called after a failed
 * start. The drawer tests prepare files and drawers that nearly fit, to show what has to be left
 * out.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "dos_fixture.h"

namespace {

class Patterns : public DosTest {
protected:
    // Sends plain patterns through the parser as well, since quoting is resolved there. A negative
    // result means a malformed pattern and is reported together with its text.
    bool Matches(const char* pattern, const char* text, bool noCase = false) {
        char parsed[512];
        LONG wild = noCase ? dos_->ParsePatternNoCase(pattern, parsed, sizeof parsed)
                           : dos_->ParsePattern(pattern, parsed, sizeof parsed);
        EXPECT_GE(wild, 0) << pattern;
        return noCase ? dos_->MatchPatternNoCase(parsed, text) : dos_->MatchPattern(parsed, text);
    }
};

TEST_F(Patterns, Syntax) {
    // '#' repeats the one item after it, zero times or more: in "a#bc" only the b repeats, and
    // "#(ab)" fails on "aba" because the last a is half a group. '~' accepts whatever its item
    // does not, even the empty text; '%' stands for nothing; a quote makes the next character
    // plain.
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"#?", "", true},
        {"#?", "anything at all", true},
        {"#a", "aaaa", true},
        {"#a", "aab", false},
        {"a#bc", "ac", true},
        {"a#bc", "abbbc", true},
        {"sw[0-9]#?", "sw000Letter", true},
        {"sw[0-9]#?", "swap", false},
        {"sw[0-9]#?", "sw9", true},
        {"[a-c]x", "bx", true},
        {"[a-c]x", "dx", false},
        {"[~a-c]x", "dx", true},
        {"[~a-c]x", "ax", false},
        {"[abc]", "c", true},
        {"(a|bc)d", "ad", true},
        {"(a|bc)d", "bcd", true},
        {"(a|bc)d", "bd", false},
        {"#(ab)", "ababab", true},
        {"#(ab)", "aba", false},
        {"~(#?.info)", "picture", true},
        {"~(#?.info)", "picture.info", false},
        {"~a", "", true},
        {"~a", "b", true},
        {"~a", "a", false},
        {"a%b", "ab", true},
        {"(%|x)y", "y", true},
        {"(%|x)y", "xy", true},
        {"'?", "?", true},
        {"'?", "a", false},
        {"'#?", "#?", true},
        {"a'(b", "a(b", true},
        {"#?.(c|h)", "main.c", true},
        {"#?.(c|h)", "main.o", false},
        {"printer.device", "printer.device", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Matches(c.pattern, c.text), c.match) << c.pattern << " on " << c.text;
    }
}

TEST_F(Patterns, NoCaseAndTaskNames) {
    EXPECT_TRUE(Matches("SW[0-9]#?", "sw000letter", true));
    EXPECT_TRUE(Matches("(myprog|other#?)", "OtherTask", true));
    EXPECT_FALSE(Matches("(myprog|other#?)", "printer.device", true));
    // The same letters fail here because this call respects case.
    EXPECT_FALSE(Matches("SW#?", "sw1", false));
    EXPECT_TRUE(Matches("\xC4#?", "\xE4hnlich", true));  // Latin-1 letters too
}

TEST_F(Patterns, ParseResults) {
    // 1 means that the pattern holds a wildcard, 0 that it is plain text, -1 that it is malformed.
    // A quoted '?' does not count as a wildcard, while '%' does. The malformed ones have an
    // unclosed bracket, a stray one, or an operator or quote with nothing after it.
    struct Case {
        const char* pattern;
        LONG result;
    } cases[] = {
        {"plain", 0}, {"a'?", 0},   {"#?", 1},  {"a?", 1},   {"[ab]", 1}, {"(a|b)", 1}, {"~x", 1},
        {"%", 1},     {"(a|b", -1}, {"a)", -1}, {"[ab", -1}, {"#", -1},   {"~", -1},    {"a'", -1},
    };
    for (const Case& c : cases) {
        char parsed[64];
        EXPECT_EQ(dos_->ParsePattern(c.pattern, parsed, sizeof parsed), c.result) << c.pattern;
        EXPECT_EQ(dos_->ParsePatternNoCase(c.pattern, parsed, sizeof parsed), c.result) << c.pattern;
    }
    // The buffer must hold twice the pattern plus 2 bytes on the platform;
    // one too small for the pattern itself fails.
    char tiny[4];
    // Five characters cannot fit into four bytes, parsed or not.
    EXPECT_EQ(dos_->ParsePattern("#?abc", tiny, sizeof tiny), -1);
}

// Nested repeats can divide 300 letters in a vast number of ways. A matcher that tried them one by
// one would not finish in reasonable time, above all on the first pattern, where the final 'b'
// makes every division fail.
TEST_F(Patterns, NestingStaysFast) {
    std::string text(300, 'a');
    text += 'b';
    EXPECT_FALSE(Matches("#(#(#(a|aa)))", text.c_str()));
    EXPECT_TRUE(Matches("#(#(#(a|aa)))b", text.c_str()));
    EXPECT_TRUE(Matches("~(~(#?b))", text.c_str()));
}

class Anchors : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        // "swap" and "sw" lack the digit that "sw[0-9]#?" asks for, and "SW002upper" is found only
        // if case is ignored.
        for (const char* name : {"sw000Letter", "sw001Report", "swap", "sw", ".index", "SW002upper"}) {
            WriteHostFile(name, "x");
        }
    }

    // Runs a walk from start to end and collects full paths or bare entry names. withPath needs an
    // anchor with a path buffer behind it, as ap_Buf is read then.
    std::vector<std::string> Walk(const char* pattern, AnchorPath* anchor, bool withPath = false) {
        std::vector<std::string> found;
        for (LONG error = dos_->MatchFirst(pattern, anchor); error == 0; error = dos_->MatchNext(anchor)) {
            found.push_back(withPath ? anchor->ap_Buf : anchor->ap_Info.fib_FileName);
        }
        // The loop stops at any error, so this check separates a finished walk from a broken one.
        // It comes before MatchEnd, which might change the code.
        EXPECT_EQ(dos_->IoErr(), ERROR_NO_MORE_ENTRIES);
        dos_->MatchEnd(anchor);
        return found;
    }
};

TEST_F(Anchors, MatchFirstNextWithoutPathBuffer) {
    AnchorPath anchor{};
    EXPECT_EQ(Walk("sw[0-9]#?", &anchor), (std::vector<std::string>{"sw000Letter", "sw001Report", "SW002upper"}));
    // Null after MatchEnd: the anchor no longer refers to any part of the walk.
    EXPECT_EQ(anchor.ap_Base, nullptr);
}

TEST_F(Anchors, MatchWithPathBuffer) {
    // The path buffer lies directly behind the structure, so the memory is one block with 256
    // extra bytes, and ap_Strlen tells the walk how many there are. The vector owns the block.
    std::vector<char> memory(sizeof(AnchorPath) + 256);
    auto* anchor = new (memory.data()) AnchorPath{};
    anchor->ap_Strlen = 256;
    EXPECT_EQ(Walk("T:work/sw0#?", anchor, true),
              (std::vector<std::string>{"T:work/sw000Letter", "T:work/sw001Report", "T:work/SW002upper"}));
}

TEST_F(Anchors, PlainNameAndMissingDrawer) {
    AnchorPath anchor{};
    // A name without wildcards is a walk with a single result.
    EXPECT_EQ(dos_->MatchFirst("swap", &anchor), 0);
    EXPECT_STREQ(anchor.ap_Info.fib_FileName, "swap");
    EXPECT_EQ(dos_->MatchNext(&anchor), ERROR_NO_MORE_ENTRIES);
    dos_->MatchEnd(&anchor);
    // An error in starting the walk is the return value itself. MatchEnd is still due afterwards.
    EXPECT_EQ(dos_->MatchFirst("nodrawer/#?", &anchor), ERROR_OBJECT_NOT_FOUND);
    dos_->MatchEnd(&anchor);
    EXPECT_EQ(dos_->MatchFirst("zz#?", &anchor), ERROR_NO_MORE_ENTRIES);
    dos_->MatchEnd(&anchor);
    dos_->MatchEnd(&anchor);  // twice is harmless
}

// Wildcards in drawer parts: each matching drawer is read for the next part.
class DrawerAnchors : public Anchors {
protected:
    void SetUp() override {
        // Adds to the files of the base fixture, which lie directly in the work drawer and so must
        // not turn up for patterns with a drawer part.
        Anchors::SetUp();
        for (const char* drawer : {"spool01", "Spool02", "spool03", "spool03/sub", "other"}) {
            std::filesystem::create_directory(work_ + "/" + drawer);
        }
        // "spoolfile" fits "spool#?" but is no drawer, so walks that need a drawer there have to
        // pass over it.
        for (const char* name : {"spool01/sw000a", "spool01/sw001b", "spool01/index", "Spool02/sw100",
                                 "spool03/sub/sw200", "other/sw300", "spoolfile"}) {
            WriteHostFile(name, "x");
        }
    }
};

TEST_F(DrawerAnchors, WildcardsInDrawerParts) {
    struct Case {
        const char* pattern;
        std::vector<std::string> found;
    };
    // Each part of a pattern stands for one level: "sp#?/#?/sw#?" finds only "spool03/sub/sw200",
    // as the other files lie one level higher. A closing slash asks for the drawers themselves,
    // which leaves out "spoolfile". Where no drawer fits, the result is an empty list and not an
    // error.
    const Case cases[] = {
        {"spool#?/sw#?", {"spool01/sw000a", "spool01/sw001b", "Spool02/sw100"}},
        {"SPOOL0[12]/SW0#?", {"spool01/sw000a", "spool01/sw001b"}},
        {"T:work/spool#?/sw1#?", {"T:work/Spool02/sw100"}},
        {"#?/sw[13]#?", {"other/sw300", "Spool02/sw100"}},
        {"spool#?/sub/sw#?", {"spool03/sub/sw200"}},
        {"spool#?/INDEX", {"spool01/index"}},
        {"spool#?/", {"spool01", "Spool02", "spool03"}},
        {"sp#?/#?/sw#?", {"spool03/sub/sw200"}},
        {"none#?/sw#?", {}},
        {"spool01/~(sw#?)", {"spool01/index"}},
    };
    for (const Case& c : cases) {
        // A fresh anchor for each case, so that the flag checked below cannot come from the one
        // before.
        std::vector<char> memory(sizeof(AnchorPath) + 256);
        auto* anchor = new (memory.data()) AnchorPath{};
        anchor->ap_Strlen = 256;
        // The fixture's files are made by the host, whose birth times are
        // coarse: their order is the drawer order's business, not this test's.
        std::vector<std::string> found = Walk(c.pattern, anchor, true);
        std::vector<std::string> expected = c.found;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.pattern;
        // The flag is still readable after MatchEnd, which Walk has already called.
        EXPECT_TRUE(anchor->ap_Flags & APF_ITSWILD) << c.pattern;
    }
}

TEST_F(DrawerAnchors, FoundEntryNamesAndBadDrawerParts) {
    AnchorPath anchor{};
    EXPECT_EQ(dos_->MatchFirst("spool0#?/sw00#?", &anchor), 0);
    EXPECT_STREQ(anchor.ap_Info.fib_FileName, "sw000a");
    EXPECT_EQ(anchor.ap_Info.fib_DirEntryType, ST_FILE);
    EXPECT_EQ(dos_->MatchNext(&anchor), 0);
    EXPECT_STREQ(anchor.ap_Info.fib_FileName, "sw001b");
    dos_->MatchEnd(&anchor);  // in the middle of the walk: its locks go
    // The bracket is never closed, so the drawer part is malformed and the walk does not start.
    EXPECT_EQ(dos_->MatchFirst("spool[0-9/sw#?", &anchor), ERROR_BAD_TEMPLATE);
    dos_->MatchEnd(&anchor);
    // A missing drawer given by its plain name is an error, unlike a wildcard part that fits
    // nothing.
    EXPECT_EQ(dos_->MatchFirst("nodrawer/spool#?/sw#?", &anchor), ERROR_OBJECT_NOT_FOUND);
    dos_->MatchEnd(&anchor);
    // Named outright, a file in a drawer's place is an error; met through a wildcard it is just
    // skipped.
    EXPECT_EQ(dos_->MatchFirst("spoolfile/#?", &anchor), ERROR_OBJECT_WRONG_TYPE);
    dos_->MatchEnd(&anchor);
    // Nothing of the walk holds the drawers any more.
    BPTR lock = dos_->Lock("spool01", EXCLUSIVE_LOCK);
    // An exclusive lock is granted only if no other hold exists, so one lock left over from the
    // walks would show here.
    EXPECT_NE(lock, ZERO);
    dos_->UnLock(lock);
}

}  // namespace
