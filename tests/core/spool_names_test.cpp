// Job names cut and cleaned for spool file names: a cut never splits a
// character of a UTF-8 host name, and leaves other names byte for byte.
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

TEST_F(SpoolNames, ACutKeepsUtf8CharactersWholeAndOtherNamesAsTheyAre) {
    const CutCase cases[] = {
        {"Program_with_thirty_chars_1234", 25, "Program_with_thirty_chars"},
        // the 25th and 26th bytes are "Ö": cut before it, or after it
        {"Grüße_aus_Zürich_und_Ölten.txt", 25, "Grüße_aus_Zürich_und_"},
        {"Grüße_aus_Zürich_und_Ölten.txt", 26, "Grüße_aus_Zürich_und_Ö"},
        {"abcdefghijklmnopqrstuvwx–z", 25, "abcdefghijklmnopqrstuvwx"},
        {"abcdefghijklmnopqrstuvw🖨z", 25, "abcdefghijklmnopqrstuvw"},
        // Latin-1, not UTF-8: cut where the limit falls
        {"M\xFCller_abcdefghijklmnopqr\xA9z", 25, "M\xFCller_abcdefghijklmnopqr"},
        {"abcdefghijklmnopqrstuvwxy\xA9z", 25, "abcdefghijklmnopqrstuvwxy"},
        // a lone continuation byte ahead of the cut: not UTF-8
        {"abc\x80ghijklmnopqrstuvwxyz–z", 25, "abc\x80ghijklmnopqrstuvwxyz\xE2"},
        {"short–", 25, "short–"},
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
        {"abcdefghijklmnopqrstuvwxÖ", "abcdefghijklmnopqrstuvwx"},  // a character that ends the name
        {"abcdefghijklmnopqrstuvw–", "abcdefghijklmnopqrstuvw"},
        // a character the name's end cuts short: not UTF-8, cut at the limit
        {"abcdefghijklmnopqrstuvwx\xE2\x80", "abcdefghijklmnopqrstuvwx\xE2"},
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
