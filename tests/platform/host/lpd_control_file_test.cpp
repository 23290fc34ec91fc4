// LPD control files: what each line kind gives the job, the name's order
// of preference, and the files that are refused as malformed.
#include "host/lpd_control_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Control file texts go through ParseControlFile, which either fills a ControlFile or returns
// false with a reason. For accepted texts JobName then picks the name from the parsed file: J,
// else the first N, else the data file. A Good row holds what both must give, and a null name
// stands for the longest name, which is built at run time.
struct Good {
    const char* what;
    std::string text;
    const char* host;
    const char* user;
    const char* name;  // JobName
    std::vector<std::string> dataFiles;
};

TEST(LpdControlFile, GoodFilesGiveTheirJob) {
    // The data files are expected in the order they are first named, so dfA1, dfA1, dfA2, dfA1
    // gives dfA1, dfA2. The CR of a CR LF line must go, or it would end up in the job's name and
    // in the data file's name. The longest line is J and kMaxControlLine - 1 letters; its newline
    // does not count.
    const Good cases[] = {
        {"every line kind",
         "Hhost\nPann\nJQuarterly Report\nCA\nLann\nIindent\nW80\nTtitle\n1font\nMann\nSsym\nNreport.ps\n"
         "cdfA001\nddfA002\nfdfA003\ngdfA004\nldfA005\nndfA006\nodfA007\npdfA008\nrdfA009\ntdfA010\nvdfA011\n"
         "UdfA001\n",
         "host",
         "ann",
         "Quarterly Report",
         {"dfA001", "dfA002", "dfA003", "dfA004", "dfA005", "dfA006", "dfA007", "dfA008", "dfA009", "dfA010",
          "dfA011"}},
        {"without J the first N names it",
         "Hh\nPbob\nNfirst.txt\nldfA1\nNsecond.txt\nldfA2\n",
         "h",
         "bob",
         "first.txt",
         {"dfA1", "dfA2"}},
        {"an empty J counts as none", "J\nNsource\nldfA1\n", "", "", "source", {"dfA1"}},
        {"without J and N the data file names it", "Pcy\nldfA042host\n", "", "cy", "dfA042host", {"dfA042host"}},
        {"a file named twice (copies) is printed once",
         "Jx\nldfA1\nldfA1\nldfA2\nldfA1\n",
         "",
         "",
         "x",
         {"dfA1", "dfA2"}},
        {"junk and unknown lines are skipped",
         "Jjunk\n#comment\n  spaced\n\n\n9nine\nZzz\nldfA1\n",
         "",
         "",
         "junk",
         {"dfA1"}},
        {"no newline at the end", "Jlast\nldfA1", "", "", "last", {"dfA1"}},
        {"CR LF lines", "Jcrlf\r\nPdos\r\nldfA1\r\n", "", "dos", "crlf", {"dfA1"}},
        {"a line of the longest length",
         "J" + std::string(lpd::kMaxControlLine - 1, 'n') + "\nldfA1\n",
         "",
         "",
         nullptr,
         {"dfA1"}},
    };
    for (const Good& c : cases) {
        lpd::ControlFile file;
        std::string error;
        ASSERT_TRUE(lpd::ParseControlFile(c.text, &file, &error)) << c.what << ": " << error;
        EXPECT_EQ(file.host, c.host) << c.what;
        EXPECT_EQ(file.user, c.user) << c.what;
        EXPECT_EQ(lpd::JobName(file), c.name ? c.name : std::string(lpd::kMaxControlLine - 1, 'n')) << c.what;
        EXPECT_EQ(file.dataFiles, c.dataFiles) << c.what;
    }
}

TEST(LpdControlFile, MalformedFilesAreRefusedWithTheReason) {
    struct Bad {
        std::string text;
        const char* error;
    };
    // The text with the NUL passes its length, 11, because a std::string made from the bare
    // literal would end at "Jx" and be refused for naming no data file instead. J and
    // kMaxControlLine letters make a line one byte too long. The last row shows that the limit
    // also holds for a line without a newline, after a good print line.
    const Bad cases[] = {
        {"", "the control file names no data file to print"},
        {"Hhost\nPann\nJOnly a name\n", "the control file names no data file to print"},
        {"Jx\nl\nldfA1\n", "a print line of the control file names no data file"},
        {std::string("Jx\0y\nldfA1\n", 11), "the control file holds a NUL byte"},
        {"J" + std::string(lpd::kMaxControlLine, 'n') + "\nldfA1\n",
         "a line of the control file is longer than 1024 bytes"},
        {"ldfA1\nJ" + std::string(5000, 'n'), "a line of the control file is longer than 1024 bytes"},
    };
    for (const Bad& c : cases) {
        lpd::ControlFile file;
        std::string error;
        // Only the first 40 bytes are shown on failure, as one row has over 5000.
        EXPECT_FALSE(lpd::ParseControlFile(c.text, &file, &error)) << c.text.substr(0, 40);
        EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
    }
}

}  // namespace
