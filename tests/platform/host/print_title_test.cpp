// The title in a print job's first bytes: PJL job names and PostScript
// titles in the forms printing systems write them, the data that names
// none, data that stops short, and what a port makes of a title as a job
// name.
#include "host/print_title.h"

#include <gtest/gtest.h>

#include <string>

#include "host/lpd_control_file.h"
#include "host/port_listener.h"

namespace {

using bridge::ScanPrintTitle;
using bridge::TITLE_FOUND;
using bridge::TITLE_MORE;
using bridge::TITLE_NONE;
using bridge::TitleScan;

// PJL jobs may open with this escape sequence. The hex escape ends at '%', which is no hex digit;
// before a letter such as E the literal has to be split in two, as the PCL rows below do.
const std::string uel = "\x1b%-12345X";

struct TitleCase {
    const char* what;
    std::string data;
    // Whether the data is the whole job. It decides what an unfinished line means: after "%%Title:
    // Quart" the scan asks for more while this is false and gives "Quart" once it is true, but a
    // PJL name still lacking its closing quote then gives no title.
    bool complete;
    TitleScan scan;
    std::string title;  // when found
};

TEST(PrintTitle, ReadsTitlesFromPjlAndPostScript) {
    // The title line starts only after 15 + 300 + 1 = 316 bytes. The long row begins with %% like
    // other header comments, so it must not end the header.
    const std::string longHeader = "%!PS-Adobe-3.0\n" + std::string(300, '%') + "\n";
    // Whole filler lines are added until the size reaches the look-ahead, so the title line starts
    // at or past its end. The row using this expects TITLE_NONE although the job is not complete:
    // past that limit the scan must decide and not ask for more.
    std::string beyond = "%!PS-Adobe-3.0\n";
    while (beyond.size() < bridge::kTitleLookAhead) beyond += "%%Comment: filler\n";
    beyond += "%%Title: Too far\n";
    // Most rows pass incomplete data, so the scan has to decide from what is there. The binary row
    // gives its length, 9, because it starts with a zero byte: taken as a C string it would be
    // empty and the scan would ask for more. Titles come back raw, with path and control
    // characters kept; making them fit for a job name is left to PortJobName, tested further down.
    const TitleCase cases[] = {
        {"PJL after the exit prefix", uel + "@PJL JOB NAME=\"Quarterly Report\"\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n",
         false, TITLE_FOUND, "Quarterly Report"},
        {"PJL words in any case, blanks around =", uel + "@pjl job name = \"Minutes\" start = 1\n", false, TITLE_FOUND,
         "Minutes"},
        {"PJL without the exit prefix", "@PJL JOB NAME=\"Plain\"\n", false, TITLE_FOUND, "Plain"},
        {"PJL job after other commands",
         uel + "@PJL\r\n@PJL SET RESOLUTION=600\r\n@PJL COMMENT JOB NAME=\"no\"\r\n" +
             "@PJL JOB START=1 NAME=\"Second\"\r\n",
         false, TITLE_FOUND, "Second"},
        {"PJL name wins over the PostScript title",
         uel + "@PJL JOB NAME=\"From PJL\"\n@PJL ENTER LANGUAGE=POSTSCRIPT\n" +
             "%!PS-Adobe-3.0\n%%Title: From PostScript\n",
         true, TITLE_FOUND, "From PJL"},
        {"PostScript behind PJL that names no job",
         uel + "@PJL JOB\r\n@PJL ENTER LANGUAGE = POSTSCRIPT\r\n" + "%!PS-Adobe-3.0\r\n%%Title: Behind PJL\r\n", false,
         TITLE_FOUND, "Behind PJL"},
        {"PJL name without its closing quote",
         "@PJL JOB NAME=\"Open\n@PJL ENTER LANGUAGE=PCL\n\x1b"
         "E",
         true, TITLE_NONE, ""},
        {"PJL name without quotes", "@PJL JOB NAME=Bare\n", true, TITLE_NONE, ""},
        {"PJL line cut short", uel + "@PJL JOB NAME=\"Quar", false, TITLE_MORE, ""},
        {"PJL line cut short at the end", uel + "@PJL JOB NAME=\"Quar", true, TITLE_NONE, ""},
        {"exit prefix cut short", "\x1b%-123", false, TITLE_MORE, ""},
        {"PostScript title", "%!PS-Adobe-3.0\n%%Creator: lp\n%%Title: Letter to Anna\n%%EndComments\n", false,
         TITLE_FOUND, "Letter to Anna"},
        {"PostScript string title", "%!PS-Adobe-3.0\r\n%%Title: (Report \\(draft\\) 2)\r\n", false, TITLE_FOUND,
         "Report (draft) 2"},
        {"PostScript string with an octal escape", "%!PS\n%%Title: (Caf\\351)\n", false, TITLE_FOUND, "Caf\xe9"},
        {"PostScript title after the end-of-job byte", "\x04%!PS-Adobe-3.0\n%%Title: Windows\n", false, TITLE_FOUND,
         "Windows"},
        {"PostScript lines ended by CR", "%!PS-Adobe-3.0\r%%Title: Old Mac\r", false, TITLE_FOUND, "Old Mac"},
        {"PostScript title after the comments", "%!PS\n%%EndComments\n%%Title: Late\n", true, TITLE_NONE, ""},
        {"PostScript title in the body", "%!PS\n/x 1 def\n%%Title: Body\n", true, TITLE_NONE, ""},
        {"PostScript title line cut short", "%!PS-Adobe-3.0\n%%Title: Quart", false, TITLE_MORE, ""},
        {"PostScript title line cut short at the end", "%!PS-Adobe-3.0\n%%Title: Quart", true, TITLE_FOUND, "Quart"},
        {"PostScript header still going", "%!PS-Adobe-3.0\n%%Creator: x\n", false, TITLE_MORE, ""},
        {"PostScript header long", longHeader + "%%Title: Long header\n", false, TITLE_FOUND, "Long header"},
        {"PostScript title beyond the look-ahead", beyond, false, TITLE_NONE, ""},
        {"a long title", "%!PS\n%%Title: " + std::string(300, 'x') + "\n", false, TITLE_FOUND, std::string(300, 'x')},
        {"a title with path characters", "%!PS\n%%Title: ../../etc/passwd\n", false, TITLE_FOUND, "../../etc/passwd"},
        {"a title with control characters", "@PJL JOB NAME=\"Re\x1bport\tQ1\"\n", false, TITLE_FOUND, "Re\x1bport\tQ1"},
        {"plain text", "Dear Anna,\n", false, TITLE_NONE, ""},
        {"PCL",
         "\x1b"
         "E\x1b&l0O",
         false, TITLE_NONE, ""},
        {"binary junk", std::string("\0\xff\x1b%-1\0\x04%", 9), false, TITLE_NONE, ""},
        {"nothing yet", "", false, TITLE_MORE, ""},
        {"nothing at all", "", true, TITLE_NONE, ""},
    };
    for (const TitleCase& c : cases) {
        // A value that no row expects, so a scan that reports a title without storing it fails.
        std::string title = "unset";
        EXPECT_EQ(ScanPrintTitle(c.data, c.complete, &title), c.scan) << c.what;
        // The title counts only with TITLE_FOUND; what the scan leaves in it otherwise is not
        // tested.
        if (c.scan == TITLE_FOUND) {
            EXPECT_EQ(title, c.title) << c.what;
        }
    }
}

// Every prefix of a job's start is undecided or already right: a title
// is never read from part of its line.
TEST(PrintTitle, APrefixNeverGivesAnotherTitle) {
    // 62 bytes: 9 for the exit prefix, 19 for the SET line and 34 for the JOB line. The SET line
    // makes the scan pass a finished line without a title before it meets the name.
    const std::string data = uel + "@PJL SET COPIES=1\r\n@PJL JOB NAME=\"Quarterly Report\"\r\n";
    for (size_t length = 0; length <= data.size(); ++length) {
        std::string title;
        // The data is never called complete, so a cut anywhere has to be answered with TITLE_MORE
        // and not with a guess.
        TitleScan scan = ScanPrintTitle(std::string_view(data).substr(0, length), false, &title);
        // The title is found from length 61 on, when the CR is there but not yet the LF. At length
        // 60 the closing quote has arrived, yet the line has not ended and the scan must still
        // wait.
        if (length < data.size() - 1) {
            EXPECT_EQ(scan, TITLE_MORE) << length;
        } else {
            EXPECT_EQ(scan, TITLE_FOUND) << length;
            EXPECT_EQ(title, "Quarterly Report");
        }
    }
}

// Both inputs' titles as the port makes them job names: a PostScript
// title on the print port, a J line on the LPD input.
std::string PrintPortName(const std::string& title) {
    // The title goes through the real scan inside a small PostScript header, passed as a complete
    // job. If none is found, PortJobName gets an empty title and the port's own name to fall back
    // on.
    std::string found;
    TitleScan scan = ScanPrintTitle("%!PS-Adobe-3.0\n%%Title: " + title + "\n", true, &found);
    return bridge::PortJobName(scan == TITLE_FOUND ? found : "", "printport");
}

// The same title by the other way in: a control file with a J line and one data file line, parsed,
// then asked for its job name. Both helpers end in PortJobName with the same fallback, so their
// results can be compared.
std::string LpdInputName(const std::string& title) {
    lpd::ControlFile file;
    std::string error;
    // An EXPECT and not an ASSERT, since ASSERT macros return without a value and so do not
    // compile in a function that returns a string.
    EXPECT_TRUE(lpd::ParseControlFile("J" + title + "\nldfA001\n", &file, &error)) << error;
    return bridge::PortJobName(lpd::JobName(file), "printport");
}

TEST(PrintTitle, BothInputsKeepTheWholeTitleAsAValidBridgeName) {
    struct NameCase {
        std::string title;
        std::string name;
    };
    const NameCase cases[] = {
        {"Quarterly Report", "Quarterly Report"},
        {"Re: Meeting", "Re_ Meeting"},  // spool.device keeps what follows a ':' or '/' of a program name
        {"Q3/Q4", "Q3_Q4"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"DH0:Work/Letter", "DH0_Work_Letter"},
        {std::string(300, 'x'), std::string(64, 'x')},
        {"Re\x1bport", "printport"},
        {"Caf\xc3\xa9", "Caf\xe9"},  // the machine's Latin-1
        {"\xe6\x97\xa5\xe6\x9c\xac", "??"},
        {"Caf\xe9", "Caf?"},  // no UTF-8: replaced
        {[] {
             // Built in a loop because the character takes two bytes. The title has 70 characters
             // in 140 bytes and 64 of them must remain; cutting at 64 bytes before the conversion
             // would leave only 32.
             std::string title;
             for (int i = 0; i < 70; ++i) title += "\xc3\xa9";
             return title;
         }(),
         std::string(64, '\xe9')},  // cut by characters
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(PrintPortName(c.title), c.name) << c.title;
        EXPECT_EQ(LpdInputName(c.title), c.name) << c.title;
    }
}

}  // namespace
