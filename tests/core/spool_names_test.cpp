// Job names cut and cleaned for spool file names: names are Latin-1, a
// byte a character, so a cut falls where the limit does, and control
// characters, Latin-1's among them, become '_'.
#include "core/spool_names.h"

#include <string>
#include <vector>

#include "support/job_store_fixture.h"

namespace {

using SpoolNames = JobStoreTest;

struct CutCase {
    const char* source;
    ULONG maxChars;
    const char* expected;
};

TEST_F(SpoolNames, ACutKeepsMaxCharsLatin1Characters) {
    const CutCase cases[] = {
        {"Program_with_thirty_chars_1234", 25, "Program_with_thirty_chars"},
        {"Gr\xFC\xDF" "e_aus_Z\xFCrich_und_\xD6lten.txt", 21, "Gr\xFC\xDF" "e_aus_Z\xFCrich_und_"},
        {"Gr\xFC\xDF" "e_aus_Z\xFCrich_und_\xD6lten.txt", 22, "Gr\xFC\xDF" "e_aus_Z\xFCrich_und_\xD6"},
        {"M\xFCller_abcdefghijklmnopqr\xA9z", 25, "M\xFCller_abcdefghijklmnopqr"},
        {"abcdefghijklmnopqrstuvwxy\xA9z", 25, "abcdefghijklmnopqrstuvwxy"},
        {"short\xA9", 25, "short\xA9"},
        // control characters of ASCII and of Latin-1; the no-break space stays
        {"a\x1b" "b\x7F" "c\x80" "d\x9F" "e\xA0" "f", 25, "a_b_c_d_e\xA0" "f"},
        {"a/b:c\"d", 25, "a_b_c_d"},
    };
    for (const CutCase& c : cases) {
        char name[MAX_JOB_NAME_LENGTH + 1];
        SetJobName(name, c.source, c.maxChars);
        EXPECT_EQ(std::string(name), c.expected) << c.source << " cut to " << c.maxChars;
    }
}

// A name given by its length, as the job-name command's in print data, is
// read no further than that length.
TEST_F(SpoolNames, ANameWithoutANulIsReadWithinItsLength) {
    const std::pair<std::string, std::string> cases[] = {
        {"abcdefghijklmnopqrstuvwxy\xD6", "abcdefghijklmnopqrstuvwxy"},
        {"abcdefghijklmnopqrstuvwx\xD6", "abcdefghijklmnopqrstuvwx\xD6"},
        {"short", "short"},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<char> region(text.begin(), text.end());  // exactly its bytes, on the heap
        char name[MAX_JOB_NAME_LENGTH + 1];
        SetJobName(name, region.data(), static_cast<ULONG>(region.size()), 25);
        EXPECT_EQ(std::string(name), expected) << text;
    }
}

TEST_F(SpoolNames, ASpoolFileNameNamesAFileOfTheDrawerOnly) {
    for (const char* name : {"sw000report", "SW012x", "sw1", "sw000say\"hi\"", "sw001two\nlines", "sw002a..b"}) {
        EXPECT_TRUE(IsSpoolFileName(name)) << name;
    }
    for (const char* name : {"/home/user/victim.txt", "../../victim.txt", "sw000/../../victim.txt", "sw000a:b",
                             "T:sw000a", "sw", "swap", "", "report", "sw000a-name-that-is-too-long-for-a-job"}) {
        EXPECT_FALSE(IsSpoolFileName(name)) << name;
    }
}

}  // namespace
