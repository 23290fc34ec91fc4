// The icon file's text: every field reads back as written, hand-written
// files read as documented, and anything else is refused.
#include "icon/icon_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using icon::IconRecord;

// Callers get the text back even when the formatter refuses: EXPECT_TRUE only records the failure,
// and the parse that follows then shows it as well.
std::string Format(const IconRecord& record) {
    std::string text;
    EXPECT_TRUE(icon::FormatIconFile(record, text));
    return text;
}

// Compares field by field so that a failure names the field that differs, and goes on through the
// rest. A field added to IconRecord needs a line here, or a loss of it in the file passes
// unnoticed.
void ExpectSame(const IconRecord& read, const IconRecord& written) {
    EXPECT_EQ(read.type, written.type);
    EXPECT_EQ(read.hasDefaultTool, written.hasDefaultTool);
    EXPECT_EQ(read.defaultTool, written.defaultTool);
    EXPECT_EQ(read.stackSize, written.stackSize);
    EXPECT_EQ(read.x, written.x);
    EXPECT_EQ(read.y, written.y);
    EXPECT_EQ(read.toolTypes, written.toolTypes);
    EXPECT_EQ(read.png, written.png);
}

TEST(IconFile, EveryFieldReadsBackAsWritten) {
    IconRecord full;
    full.type = WBTOOL;
    full.hasDefaultTool = true;
    full.defaultTool = "SYS:Utilities/More";
    full.stackSize = 8192;
    full.x = -12;
    full.y = 300;
    // These are texts the format could mistake for its own syntax: more than one '=', nothing at
    // all, outer blanks, a leading '#', and a line of 5000 characters. They have to come back byte
    // for byte and in this order.
    full.toolTypes = {
        "DONOTWAIT", "CX_POPKEY=shift alt p", "(CX_PRIORITY=?)",     "FORMULA=a=b=c", "", " LEADING", "TRAILING  ",
        "=",         "# not a comment",       std::string(5000, 'L')};
    // The explicit length 10 is needed because the ninth byte is zero, where a plain C string
    // would end. With the 300 bytes after it the picture is 310 bytes, so zero bytes, line breaks
    // and high bytes have to survive in a text file.
    full.png = std::string("\x89PNG\r\n\x1a\n\0\xff", 10) + std::string(300, '\x01');
    IconRecord bare;
    bare.type = WBPROJECT;
    IconRecord emptyTool;
    emptyTool.type = WBPROJECT;
    emptyTool.hasDefaultTool = true;  // "" is a default tool of its own, not none
    // One coordinate is given without the other, and its value is 0. A position of zero must not
    // read back as no position, and y must keep the value of a fresh record.
    IconRecord justX;
    justX.type = WBDRAWER;
    justX.x = 0;
    // The loop counts through the types, so it relies on their numbers being consecutive from
    // WBDISK to WBAPPICON. The int in the message keeps a UBYTE from printing as a character.
    for (UBYTE type = WBDISK; type <= WBAPPICON; ++type) {
        IconRecord typed;
        typed.type = type;
        IconRecord read;
        ASSERT_TRUE(icon::ParseIconFile(Format(typed), read)) << int{type};
        EXPECT_EQ(read.type, type);
    }
    for (const IconRecord* written : {&full, &bare, &emptyTool, &justX}) {
        std::string text = Format(*written);
        IconRecord read;
        ASSERT_TRUE(icon::ParseIconFile(text, read)) << text;
        ExpectSame(read, *written);
    }
}

TEST(IconFile, HandWrittenFilesReadAsDocumented) {
    // CRLF and LF line ends are mixed, keys and the type name ignore case, and blanks around the
    // '=' vary from line to line.
    const std::string text =
        "icon=1\r\n"
        "# a comment, then a blank line\r\n"
        "\r\n"
        "  TYPE =  Project \r\n"
        "DefaultTool = SYS:Utilities/MultiView\r\n"
        "stack=  4096\r\n"
        "x = 10\n"
        "y=-5\n"
        "tooltype=FILETYPE=text\n"
        "tooltype =  two blanks\n"
        "tooltype =\n"
        "picture = aGVs\n"
        "picture =  bG8=\n";
    IconRecord read;
    ASSERT_TRUE(icon::ParseIconFile(text, read));
    EXPECT_EQ(read.type, WBPROJECT);
    EXPECT_TRUE(read.hasDefaultTool);
    EXPECT_EQ(read.defaultTool, "SYS:Utilities/MultiView");
    EXPECT_EQ(read.stackSize, 4096);
    EXPECT_EQ(read.x, 10);
    EXPECT_EQ(read.y, -5);
    // One blank after the '=' belongs to the syntax and the rest to the value: two blanks before
    // the text leave one, and nothing after the '=' gives an empty tool type, which still counts
    // as an entry.
    EXPECT_EQ(read.toolTypes, (std::vector<std::string>{"FILETYPE=text", " two blanks", ""}));
    EXPECT_EQ(read.png, "hello");  // the picture lines joined
}

TEST(IconFile, APictureThatIsNoBase64LeavesTheIconWithoutOne) {
    IconRecord read;
    // The parse succeeds all the same: a bad picture costs only the picture, while a bad number or
    // key refuses the whole file.
    ASSERT_TRUE(icon::ParseIconFile("icon = 1\ntype = tool\npicture = not*base64\n", read));
    EXPECT_EQ(read.type, WBTOOL);
    EXPECT_TRUE(read.png.empty());
}

TEST(IconFile, AnythingElseIsRefused) {
    // Where a text starts with a valid icon line and type line, the line after them is the sole
    // reason for refusal. The x value 2147483648 is one more than the largest 32-bit signed
    // number, so it must be refused and not wrapped to a negative one.
    const char* const texts[] = {
        "",
        "\n",
        "type = tool\n",                            // no first line
        "icon = 2\ntype = tool\n",                  // a version it does not know
        "icon = one\ntype = tool\n",                //
        "# icon\nicon = 1\ntype = tool\n",          // the first line is the format's
        "icon = 1\n",                               // no type
        "icon = 1\ntype = program\n",               // no such type
        "icon = 1\ntype = tool\ntype = tool\n",     // a key given twice
        "icon = 1\ntype = tool\nstack = -1\n",      //
        "icon = 1\ntype = tool\nstack = 12k\n",     //
        "icon = 1\ntype = tool\nx = 2147483648\n",  // past a LONG
        "icon = 1\ntype = tool\ny =\n",             //
        "icon = 1\ntype = tool\nx = 1\nx = 2\n",    //
        "icon = 1\ntype = tool\ncolour = red\n",    // an unknown key
        "icon = 1\ntype = tool\nDONOTWAIT\n",       // a line without '='
        "icon = 1\ntype = tool\n= value\n",         // no key
        "\x89PNG\r\n\x1a\n",                        // some other file
    };
    for (const char* text : texts) {
        IconRecord read;
        EXPECT_FALSE(icon::ParseIconFile(text, read)) << text;
    }
}

TEST(IconFile, TextsThatWouldBreakTheLinesAreNotWritten) {
    IconRecord record;
    record.type = WBTOOL;
    std::string text;
    for (const char* bad : {"two\nlines", "carriage\rreturn"}) {
        record.toolTypes = {bad};
        EXPECT_FALSE(icon::FormatIconFile(record, text)) << bad;
        // Cleared so that the next refusal can only come from the default tool.
        record.toolTypes.clear();
        record.hasDefaultTool = true;
        record.defaultTool = bad;
        EXPECT_FALSE(icon::FormatIconFile(record, text)) << bad;
        // Switched off again so that the next round tests its tool type alone.
        record.hasDefaultTool = false;
    }
    record.type = 0;
    EXPECT_FALSE(icon::FormatIconFile(record, text));
    // A valid type again, which leaves the negative stack as the only fault.
    record.type = WBTOOL;
    record.stackSize = -1;
    EXPECT_FALSE(icon::FormatIconFile(record, text));
}

}  // namespace
