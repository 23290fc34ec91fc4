// Text that comes to printer.device as UTF-8: the PostScript driver sets
// the characters its fonts have, as ghostscript reads them back; the
// generic, PCL and ESC/P 2 drivers print Latin-1 and the machine's
// substitutes; Latin-1 text stays Latin-1, and the printer commands are
// the same in either.
#include <string>

#include "printer_output.h"
#include "support/ghostscript_page.h"

namespace {

const std::string kPclLatin1 = "\033(0N";
const std::string kEscp2Latin1("\033(t\003\000\001\016\000\033t\001", 10);

// "€ 5 – “Zitat” … ™ œ Š, Grüße 日", and its Latin-1 form.
const std::string kUtf8 =
    "\xE2\x82\xAC 5 \xE2\x80\x93 \xE2\x80\x9CZitat\xE2\x80\x9D \xE2\x80\xA6 \xE2\x84\xA2 \xC5\x93 \xC5\xA0, "
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE6\x97\xA5\n";
const std::string kSubstituted =
    "EUR 5 - \"Zitat\" ... TM oe S, Gr\xFC\xDF"
    "e ?\n";

class PrintedText : public PrinterOutput {
protected:
    std::string Through(const char* type, const std::string& text, std::vector<size_t> splits = {}) {
        Preferences(std::string("type ") + type + "\n");
        std::string printed = PrintText(text, splits);
        WriteContents("Output/parallel0", "");
        return printed;
    }
    // What ghostscript reads from the PostScript printout of `text`.
    std::string ReadBack(const std::string& text, std::vector<size_t> splits = {}) {
        std::string in = root_ + "/printed.ps", out = root_ + "/printed.txt";
        StoreHostFile(in, Through("postscript", text, splits));
        EXPECT_TRUE(Ghostscript(in, "txtwrite", 72, out)) << in;
        return HostFileContents(out);
    }
};

// Split inside the Euro, between the quote's bytes and before the end.
const std::vector<size_t> kCuts = {1, 10, kUtf8.size() - 2};

TEST_F(PrintedText, PostScriptSetsTheCharactersOfItsFonts) {
    std::string text = ReadBack(kUtf8, kCuts);
    EXPECT_NE(text.find("\xE2\x82\xAC 5 \xE2\x80\x93 \xE2\x80\x9CZitat\xE2\x80\x9D \xE2\x80\xA6 \xE2\x84\xA2 \xC5\x93 "
                        "\xC5\xA0, Gr\xC3\xBC\xC3\x9F"
                        "e ?"),
              std::string::npos)
        << text;
    // Every one of them, in bold too.
    const std::string all =
        "\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9A\xE2\x80\x9E\xE2\x80\x94\xE2\x80\xA2\xE2\x80\xA0\xE2\x80\xA1\xE2\x80\xB0"
        "\xE2\x80\xB9\xE2\x80\xBA\xC5\x92\xC5\xA1\xC5\xBD\xC5\xBE\xC5\xB8\xC6\x92\xC5\x81\xC5\x82\xC4\xB1\xE2\x88\x92"
        "\xE2\x81\x84\xEF\xAC\x81\xEF\xAC\x82\xCB\x86\xCB\x9C\xCB\x87\xCB\x98\xCB\x99\xCB\x9A\xCB\x9D\xCB\x9B";
    text = ReadBack("\033[1m" + all + "\n");
    EXPECT_NE(text.find(all), std::string::npos) << text;
}

// PostScript's own Latin-1 encoding sets ' - and ` as ’ − and ‘; here
// they are themselves, and Latin-1's C1 controls set nothing.
TEST_F(PrintedText, PostScriptSetsAsciiAsItself) {
    std::string text = ReadBack("it's a-b `x`\x85\x9B.\n");
    EXPECT_NE(text.find("it's a-b `x`."), std::string::npos) << text;
}

TEST_F(PrintedText, OtherPrintersGetLatin1AndTheSubstitutes) {
    EXPECT_EQ(Through("generic", kUtf8, kCuts), kSubstituted);
    EXPECT_EQ(Through("pcl", kUtf8, kCuts), kPclLatin1 + kSubstituted);
    EXPECT_EQ(Through("escp2", kUtf8, kCuts), kEscp2Latin1 + kSubstituted);
}

TEST_F(PrintedText, CommandsAreTheSameInUtf8) {
    EXPECT_EQ(Through("pcl", "\033[1m\xE2\x82\xAC\033[22m \xC3\xBC\n"), "\033(s3B" + kPclLatin1 + "EUR\033(s0B \xFC\n");
    // A sequence begun before a character is text, as is the substitute.
    EXPECT_EQ(Through("generic", "\033[\xE2\x82\xAC\xC3\xBC"), "\033[EUR\xFC");
}

// The first write with a byte beyond ASCII decides, for the whole open
// period; ASCII before it is the same in both.
TEST_F(PrintedText, TheFirstByteBeyondAsciiDecidesTheReading) {
    struct Reading {
        std::string text;
        std::vector<size_t> splits;
        std::string printed;
    };
    const Reading cases[] = {
        {"Report\n" + kUtf8, {7}, "Report\n" + kSubstituted},      // UTF-8 after a line of ASCII
        {"caf\xE9 \xE2\x82\xAC\n", {}, "caf\xE9 \xE2\x82\xAC\n"},  // Latin-1 stays Latin-1
        {"caf\xC3\xA9\n\xE9t\xE9\n", {6}, "caf\xE9\n?t?\n"},       // read as UTF-8: no valid sequence is '?'
        {"caf\xC3", {}, "caf\xC3"},                                // a first character cut short: Latin-1
        {"caf\xC3", {4}, "caf\xC3"},
        {"caf\xC3\xA9 \xE2\x82", {6}, "caf\xE9 ?"},  // cut short in UTF-8: '?'
        {"caf\xC3\xA9", {4}, "caf\xE9"},             // cut between writes, whole again
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Through("generic", c.text, c.splits), c.printed);
    }
}

}  // namespace
