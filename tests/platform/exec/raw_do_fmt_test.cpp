/*
 * Checks exec::RawDoFmt against a table of formats, each with its argument slots, its expected
 * text and the number of slots it may read. Two parameterised tests run every row, once sending
 * the characters to a procedure that collects them and once writing straight into a buffer. Both
 * compare the text, the closing NUL and the returned pointer, which must point at the first unread
 * slot. Separate tests cover a null argument stream, a string without a NUL and a very wide field.
 */
#include "exec/raw_do_fmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The slot holds only the pointer, so the string must live until the formatting is done.
RawDoFmtArg Str(const char* s) {
    return reinterpret_cast<RawDoFmtArg>(s);
}
// How a caller passes a negative LONG: sign-extended into the slot.
RawDoFmtArg Neg(LONG v) {
    // The detour through intptr_t keeps the sign: the value is widened as a signed number before
    // it becomes a slot.
    return static_cast<RawDoFmtArg>(static_cast<intptr_t>(v));
}

struct FormatCase {
    const char* format;
    std::vector<RawDoFmtArg> args;
    const char* expected;
    // Can be smaller than the number of arguments: "%ld" given 1 and 2 prints "1" and reads one
    // slot.
    size_t consumed;  // slots read
};

// GoogleTest finds this function by its name and uses it to describe a failing row readably.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.format << "\" -> \"" << c.expected << '"';
}

// Some rows rest on small sums. "%d" with 0x12345 keeps only 0x2345, which is 9029. Zero padding
// goes between sign and digits, so -42 in "%05ld" gives "-0042", and left alignment overrides it.
// A null string prints as empty but is still padded. An unknown conversion takes no slot, so
// "%q%ld" with 9 prints "%q9".
const FormatCase kCases[] = {
    // plain text
    {"", {}, "", 0},
    {"no conversions", {}, "no conversions", 0},
    {"100%%", {}, "100%", 0},
    {"%ld%%", {5}, "5%", 1},
    // 32-bit numbers
    {"%ld", {12345}, "12345", 1},
    {"%ld", {0}, "0", 1},
    {"%ld", {Neg(-42)}, "-42", 1},
    {"%ld", {0xFFFFFFD6}, "-42", 1},
    {"%ld", {0x80000000}, "-2147483648", 1},
    {"%ld", {0x7FFFFFFF}, "2147483647", 1},
    {"%lD", {Neg(-7)}, "-7", 1},
    {"%lu", {0xFFFFFFFF}, "4294967295", 1},
    {"%lu", {Neg(-1)}, "4294967295", 1},
    {"%lU", {70000}, "70000", 1},
    {"%lx", {0xBEEF1234}, "beef1234", 1},
    {"%lX", {0xBEEF1234}, "BEEF1234", 1},
    {"%lx", {0}, "0", 1},
    // 16-bit numbers: only the slot's low word counts
    {"%d", {0x12345}, "9029", 1},
    {"%d", {0xFFFF}, "-1", 1},
    {"%d", {0x8000}, "-32768", 1},
    {"%d", {Neg(-3)}, "-3", 1},
    {"%D", {0xFFFF}, "-1", 1},
    {"%u", {0xFFFF}, "65535", 1},
    {"%u", {Neg(-1)}, "65535", 1},
    {"%U", {0x10001}, "1", 1},
    {"%x", {0xBEEF1234}, "1234", 1},
    {"%X", {0xabcd}, "ABCD", 1},
    // width, alignment, zero padding
    {"%5ld", {42}, "   42", 1},
    {"%5ld", {Neg(-42)}, "  -42", 1},
    {"%-5ld|", {42}, "42   |", 1},
    {"%-5ld|", {Neg(-42)}, "-42  |", 1},
    {"%05ld", {42}, "00042", 1},
    {"%05ld", {Neg(-42)}, "-0042", 1},
    {"%03ld", {7}, "007", 1},
    {"%03ld", {12345}, "12345", 1},
    {"%-05ld|", {42}, "42   |", 1},
    {"%08lx", {0xBEEF}, "0000beef", 1},
    {"%4d", {0xFFFF}, "  -1", 1},
    // strings
    {"%s", {Str("abc")}, "abc", 1},
    {"[%s]", {Str("")}, "[]", 1},
    {"%.3s", {Str("abcdef")}, "abc", 1},
    {"%.3s", {Str("ab")}, "ab", 1},
    {"%.0s|", {Str("abc")}, "|", 1},
    {"%5s", {Str("ab")}, "   ab", 1},
    {"%-5s|", {Str("ab")}, "ab   |", 1},
    {"%1s", {Str("abc")}, "abc", 1},
    {"%5.2s", {Str("abcdef")}, "   ab", 1},
    {"%-5.2s|", {Str("abcdef")}, "ab   |", 1},
    {"[%s]", {0}, "[]", 1},
    {"[%3s]", {0}, "[   ]", 1},
    // characters
    {"%c", {'A'}, "A", 1},
    {"%lc", {'z'}, "z", 1},
    {"%c", {0x141}, "A", 1},
    {"%3c", {'x'}, "  x", 1},
    {"%-3c|", {'x'}, "x  |", 1},
    // several arguments, the slots read in order
    {"%s has %ld job%s", {Str("queue"), 3, Str("s")}, "queue has 3 jobs", 3},
    {"sw%03ld%s", {7, Str("name")}, "sw007name", 2},
    {"%d %ld %u", {1, 2, 3}, "1 2 3", 3},
    {"%ld", {1, 2}, "1", 1},
    // unknown conversions print as written and take nothing
    {"%q", {}, "%q", 0},
    {"%-5.2q", {}, "%-5.2q", 0},
    {"%b", {}, "%b", 0},
    {"%lld", {}, "%lld", 0},
    {"%q%ld", {9}, "%q9", 1},
    // conversions cut short by the end of the format
    {"abc%", {}, "abc%", 0},
    {"%-5", {}, "%-5", 0},
    {"%5.3l", {}, "%5.3l", 0},
    {"%.", {}, "%.", 0},
};

class RawDoFmtCases : public ::testing::TestWithParam<FormatCase> {
protected:
    // A format in a block of exactly its size, so that AddressSanitizer
    // catches any read past its NUL.
    std::unique_ptr<char[]> ExactFormat() const {
        // One byte more than strlen, so that the NUL is copied as well.
        size_t size = strlen(GetParam().format) + 1;
        auto copy = std::make_unique<char[]>(size);
        memcpy(copy.get(), GetParam().format, size);
        return copy;
    }
};

// The output procedure: data is the std::string passed as RawDoFmt's last argument. The closing
// NUL is appended like any other character, so it counts in the string's size.
void Collect(UBYTE ch, APTR data) {
    static_cast<std::string*>(data)->push_back(static_cast<char>(ch));
}

TEST_P(RawDoFmtCases, ThroughPutChProc) {
    const FormatCase& c = GetParam();
    // Copied so that the spare slot can be added. That slot also keeps the array from being empty
    // for rows without arguments.
    std::vector<RawDoFmtArg> args = c.args;
    args.push_back(0xDEAD);  // one spare slot, which must stay unread
    auto format = ExactFormat();
    std::string out;

    APTR end = exec::RawDoFmt(format.get(), args.data(), Collect, &out);

    EXPECT_EQ(out, std::string(c.expected) + '\0');  // the NUL goes through the procedure too
    EXPECT_EQ(end, args.data() + c.consumed);
}

TEST_P(RawDoFmtCases, IntoBuffer) {
    const FormatCase& c = GetParam();
    std::vector<RawDoFmtArg> args = c.args;
    args.push_back(0xDEAD);
    auto format = ExactFormat();
    char buffer[64];
    // A known filler, so that the byte behind the NUL shows whether it was overwritten.
    memset(buffer, 'X', sizeof buffer);

    // With a null procedure, the last argument is the buffer to write into.
    APTR end = exec::RawDoFmt(format.get(), args.data(), nullptr, buffer);

    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[strlen(c.expected) + 1], 'X');  // nothing written past the NUL
    EXPECT_EQ(end, args.data() + c.consumed);
}

INSTANTIATE_TEST_SUITE_P(Formats, RawDoFmtCases, ::testing::ValuesIn(kCases));

TEST(RawDoFmt, NoArgumentsReturnsTheStreamItself) {
    char buffer[8];
    RawDoFmtArg slot = 0;
    EXPECT_EQ(exec::RawDoFmt("text", &slot, nullptr, buffer), &slot);
    // With nothing to read, even a null stream is accepted and comes back unchanged.
    EXPECT_EQ(exec::RawDoFmt("text", nullptr, nullptr, buffer), nullptr);
}

TEST(RawDoFmt, LimitStopsReadingAnUnterminatedString) {
    const char letters[3] = {'a', 'b', 'c'};  // no NUL
    RawDoFmtArg slot = Str(letters);
    char buffer[8];
    // The limit of 3 has to stop the read before a fourth byte, which would lie outside the array.
    exec::RawDoFmt("%.3s", &slot, nullptr, buffer);
    EXPECT_STREQ(buffer, "abc");
}

TEST(RawDoFmt, WideFieldIsPaddedInFull) {
    RawDoFmtArg slot = 1;
    std::string out;
    exec::RawDoFmt("%300ld", &slot, Collect, &out);
    // 300 characters of field plus the NUL.
    ASSERT_EQ(out.size(), 301u);
    // Positions 297 and 298 are the last padding, 299 is the digit and 300 is the NUL.
    EXPECT_EQ(out.substr(297), std::string("  1") + '\0');
}

}  // namespace
