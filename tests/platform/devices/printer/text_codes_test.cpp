// The text path of the generic, PCL and ESC/P 2 drivers: each printer
// command sequence becomes the printer language's code, every other byte
// passes unchanged, also a sequence split between two writes, in the
// printer's ISO 8859-1 character set, selected before the first text and
// after a reset; raw data is never translated.
#include <string>

#include "printer_output.h"

namespace {

struct Codes {
    const char* sequence;
    std::string generic;
    std::string pcl;
    std::string escp2;
    bool resets = false;  // the printer's own character set is back
};

// What selects ISO 8859-1: PCL's symbol set 0N, ESC/P 2's ISO Latin 1
// table (14 0) as table 1, then table 1.
const std::string kPclLatin1 = "\033(0N";
const std::string kEscp2Latin1("\033(t\003\000\001\016\000\033t\001", 10);

// The printer languages' codes of every command sequence.
const Codes kCodes[] = {
    {"\033c", "", "\033E", "\033@", true},
    {"\033#1", "", "\033E", "\033@", true},
    {"\033[0m", "", "\033(s0B\033(s0S\033&d@", std::string("\033F\0335\033-\0", 7)},
    {"\033[1m", "", "\033(s3B", "\033E"},
    {"\033[22m", "", "\033(s0B", "\033F"},
    {"\033[3m", "", "\033(s1S", "\0334"},
    {"\033[23m", "", "\033(s0S", "\0335"},
    {"\033[4m", "", "\033&d0D", "\033-\001"},
    {"\033[24m", "", "\033&d@", std::string("\033-\0", 3)},
    {"\033[0w", "", "\033(s10H", "\033P"},
    {"\033[2w", "", "\033(s12H", "\033M"},
    {"\033[1w", "", "\033(s10H", "\033P"},
    {"\033[4w", "", "\033(s16.67H", "\017"},
    {"\033[3w", "", "\033(s10H", "\022"},
    {"\033[0z", "", "\033&l8D", "\0330"},
    {"\033[1z", "", "\033&l6D", "\0332"},
};

class TextCodes : public PrinterOutput {
protected:
    std::string Through(const char* type, const std::string& text, std::vector<size_t> splits = {}) {
        Preferences(std::string("type ") + type + "\n");
        std::string printed = PrintText(text, splits);
        WriteContents("Output/parallel0", "");
        return printed;
    }
};

TEST_F(TextCodes, EachCommandBecomesTheLanguagesCodeBetweenUnchangedText) {
    for (const Codes& codes : kCodes) {
        SCOPED_TRACE(codes.sequence + 1);
        std::string text = std::string("a\f") + codes.sequence + "b\n";
        EXPECT_EQ(Through("generic", text), "a\f" + codes.generic + "b\n");
        EXPECT_EQ(Through("pcl", text),
                  kPclLatin1 + "a\f" + codes.pcl + (codes.resets ? kPclLatin1 : "") + "b\n");
        EXPECT_EQ(Through("escp2", text),
                  kEscp2Latin1 + "a\f" + codes.escp2 + (codes.resets ? kEscp2Latin1 : "") + "b\n");
    }
}

TEST_F(TextCodes, ASequenceSplitBetweenWritesIsStillOneCommand) {
    EXPECT_EQ(Through("pcl", "x\033[1my", {2}), kPclLatin1 + "x\033(s3By");
    EXPECT_EQ(Through("escp2", "x\033[22my", {1, 3, 4}), kEscp2Latin1 + "x\033Fy");
}

TEST_F(TextCodes, WhatIsNoCommandPassesUnchanged) {
    const std::string others[] = {"\033[9m", "\033[1234m", "\033#2", "\033E", "\033\033[1", "\x9b\x7f\x01"};
    for (const std::string& text : others) {
        SCOPED_TRACE(text.substr(1));
        EXPECT_EQ(Through("pcl", text + "."), kPclLatin1 + text + ".");
    }
    // Held back until the next write, and at the end of the text the
    // start of a sequence is text too.
    EXPECT_EQ(Through("escp2", "\033[", {1}), kEscp2Latin1 + "\033[");
}

TEST_F(TextCodes, Latin1TextIsSentInTheLatin1CharacterSetOnce) {
    // Plain writes after the first pass on as they are.
    const std::string text = "Gr\xFC\xDF" "e, na\xEFve caf\xE9\n";
    EXPECT_EQ(Through("pcl", text + text, {3, text.size()}), kPclLatin1 + text + text);
    EXPECT_EQ(Through("escp2", text + text, {text.size()}), kEscp2Latin1 + text + text);
    EXPECT_EQ(Through("generic", text), text);
    // Commands alone select nothing.
    EXPECT_EQ(Through("pcl", "\033[1m"), "\033(s3B");
}

TEST_F(TextCodes, RawDataIsNotTranslated) {
    Preferences("type escp2\n");
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    EXPECT_EQ(Write(Req(), "\033[1m", 4, PRD_RAWWRITE), 0);
    EXPECT_EQ(Write(Req(), "\033[1m", 4), 0);
    IExec->CloseDevice(Req());
    EXPECT_EQ(Contents("Output/parallel0"), "\033[1m\033E");
}

}  // namespace
