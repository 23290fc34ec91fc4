// The console's text: what a program's output and its control codes leave
// in the window's rows, and where the cursor ends.
#include "console/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rows without their trailing spaces.
std::vector<std::string> Rows(const console::ConsoleText& text) {
    std::vector<std::string> rows;
    for (int r = 0; r < text.Rows(); ++r) {
        std::string row = text.Row(r);
        // For a row of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole row is erased and compares equal to "".
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

// What one output must leave in a fresh console; cursor positions count from 0.
struct TextCase {
    const char* name;
    std::string output;
    std::vector<std::string> rows;  // a 6 × 3 console
    int cursorRow, cursorColumn;
};

TEST(ConsoleText, ControlCodesAndWrapping) {
    // Filling the last column wraps at once: in "a\tb" the tab stops at column 5, "b" fills it and
    // the cursor is already at row 1, column 0. Positions in control sequences count from 1, so
    // "1;3H" means row 0, column 2. The literals are split after \x9b because a hex escape would
    // swallow the hex digits that follow it.
    const TextCase cases[] = {
        {"lines", "ab\ncd", {"ab", "cd", ""}, 1, 2},
        {"wrap at the last column", "abcdefgh", {"abcdef", "gh", ""}, 1, 2},
        {"scroll at the last row", "1\n2\n3\n4", {"2", "3", "4"}, 2, 1},
        {"carriage return overwrites", "abc\rX", {"Xbc", "", ""}, 0, 1},
        {"backspace", "abc\b\bZ", {"aZc", "", ""}, 0, 2},
        {"tab, then a wrap", "a\tb", {"a    b", "", ""}, 1, 0},
        {"form feed clears", "abc\ndef\fg", {"g", "", ""}, 0, 1},
        {"CSI position and erase line",
         "abcdef\x9b"
         "1;3H\x9bK",
         {"ab", "", ""},
         0,
         2},
        {"ESC [ erase display", "ab\ncd\nef\x1b[2;1H\x1b[J", {"ab", "", ""}, 1, 0},
        {"styles are read and ignored",
         "\x9b"
         "1mbold\x9b"
         "0m",
         {"bold", "", ""},
         0,
         4},
        {"cursor moves",
         "abc\x9b"
         "2D\x9b"
         "BX",
         {"abc", " X", ""},
         1,
         2},
        {"other control codes show nothing",
         std::string("a\x01\x0e"
                     "b\x7f",
                     5),
         {"ab", "", ""},
         0,
         2},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        console::ConsoleText text;
        text.Resize(6, 3);
        text.Write(c.output.data(), c.output.size());
        EXPECT_EQ(Rows(text), c.rows);
        EXPECT_EQ(text.CursorRow(), c.cursorRow);
        EXPECT_EQ(text.CursorColumn(), c.cursorColumn);
    }
}

TEST(ConsoleText, BellIsNotedOnce) {
    console::ConsoleText text;
    text.Resize(10, 2);
    text.Write("a\ab", 3);
    EXPECT_TRUE(text.TakeBell());
    // Taking the bell also clears it.
    EXPECT_FALSE(text.TakeBell());
    EXPECT_EQ(text.Row(0).substr(0, 2), "ab");
}

TEST(ConsoleText, ResizeKeepsWhatFitsAndTheCursorsRow) {
    console::ConsoleText text;
    text.Resize(8, 4);
    const std::string output = "abcdef\n12\n\nxyz";
    text.Write(output.data(), output.size());
    // The cursor is in row 3 of 4, so the two rows kept are 2 and 3, and the cursor moves to row
    // 1.
    text.Resize(4, 2);
    EXPECT_EQ(Rows(text), (std::vector<std::string>{"", "xyz"}));
    EXPECT_EQ(text.CursorRow(), 1);
    EXPECT_EQ(text.CursorColumn(), 3);
    // "1234" fills the bottom row, and the wrap scrolls it up to make room for "5".
    text.Write("\r12345", 6);
    EXPECT_EQ(Rows(text), (std::vector<std::string>{"1234", "5"}));
    text.Resize(2, 4);
    // Narrowing cuts "1234" to "12" without wrapping the rest, and the added rows come in blank
    // below.
    EXPECT_EQ(Rows(text), (std::vector<std::string>{"12", "5", "", ""}));
    EXPECT_EQ(text.CursorColumn(), 1);
}

}  // namespace
