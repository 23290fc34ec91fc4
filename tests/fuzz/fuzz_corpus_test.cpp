// Replays the inputs the fuzzers found (and their seeds) in the normal
// suite, so that a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "datatypes_fuzz.h"
#include "document_fuzz.h"
#include "dos_fuzz.h"
#include "guide_fuzz.h"
#include "icon_fuzz.h"
#include "input_description_fuzz.h"
#include "ipp_job_store_fuzz.h"
#include "ipp_request_fuzz.h"
#include "job_name_command_fuzz.h"
#include "lpd_control_file_fuzz.h"
#include "print_title_fuzz.h"
#include "printed_text_fuzz.h"

namespace {

// Runs the target once on each file of the corpus folder and returns how many there were, so that
// callers can tell an empty folder from a clean replay. A folder that does not exist makes the
// iterator throw, which fails the test.
int Replay(const char* corpus, int (*target)(const uint8_t*, size_t)) {
    const char* source = std::getenv("SPOOLSTEWARD_SOURCE");
    // Without the environment variable the path is taken from the working directory, which must
    // then be the source root.
    std::filesystem::path dir = std::filesystem::path(source ? source : ".") / "tests/fuzz/corpus" / corpus;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Binary mode and the explicit size below keep the bytes as they are, NULs included.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string data = bytes.str();
        // A nonzero result is reported with its file and the replay goes on; a target that aborts
        // or traps ends the whole test process.
        EXPECT_EQ(target(reinterpret_cast<const uint8_t*>(data.data()), data.size()), 0) << entry.path();
        ++count;
    }
    return count;
}

// The count must be above zero here and in the tests below, or a target whose inputs were lost
// would pass without having run.
TEST(FuzzCorpus, ReadArgs) {
    EXPECT_GT(Replay("read_args", FuzzReadArgs), 0);
}
TEST(FuzzCorpus, Pattern) {
    EXPECT_GT(Replay("pattern", FuzzPattern), 0);
}
TEST(FuzzCorpus, Guide) {
    EXPECT_GT(Replay("guide", FuzzGuide), 0);
}
TEST(FuzzCorpus, InputDescription) {
    EXPECT_GT(Replay("input_description", FuzzInputDescription), 0);
}
TEST(FuzzCorpus, IconFile) {
    EXPECT_GT(Replay("icon_file", FuzzIconFile), 0);
}
TEST(FuzzCorpus, Datatypes) {
    EXPECT_GT(Replay("datatypes", FuzzDatatypes), 0);
}
TEST(FuzzCorpus, LpdControlFile) {
    EXPECT_GT(Replay("lpd_control_file", FuzzLpdControlFile), 0);
}
TEST(FuzzCorpus, IppRequest) {
    EXPECT_GT(Replay("ipp_request", FuzzIppRequest), 0);
}
TEST(FuzzCorpus, IppJobStore) {
    EXPECT_GT(Replay("ipp_job_store", FuzzIppJobStore), 0);
}
TEST(FuzzCorpus, JobNameCommand) {
    EXPECT_GT(Replay("job_name_command", FuzzJobNameCommand), 0);
}
TEST(FuzzCorpus, PrintedText) {
    EXPECT_GT(Replay("printed_text", FuzzPrintedText), 0);
}
TEST(FuzzCorpus, PrintTitle) {
    EXPECT_GT(Replay("print_title", FuzzPrintTitle), 0);
}
TEST(FuzzCorpus, Document) {
    EXPECT_GT(Replay("document", FuzzDocument), 0);
}

}  // namespace
