// The IPP printer's job table kept in the root: read back as it was
// written, names with tabs, newlines and UTF-8 among them; and a file
// changed by hand is read within its bounds, its lines that are no jobs
// left out, never breaking the reader.
#include "host/ipp_job_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/host_file.h"
#include "support/temp_root.h"

namespace {

// Writes job tables to a file in a temporary root and reads them back. The file is a header line
// followed by one line for each job, its fields separated by tabs. One test sends a job through
// StoreJobs and ReadStoredJobs; the others write the text themselves, from this header and Line,
// to reach lines the printer would not write. A bad line costs only itself, while a missing header
// or an oversized file gives no jobs.
const std::string kHeader = "spoolsteward ipp jobs 1\n";
// A job line as the printer writes one, with `file` as its spool file.
std::string Line(int id, const std::string& file = "sw000Doc", const std::string& name = "Doc") {
    // With an id of one digit, the id, a tab and the state take the first three characters; the
    // cases below rely on this when they cut a line with substr and put another id or state in
    // front.
    return std::to_string(id) + "\t9\tjob-completed-successfully\t100\t101\t102\t2\t5\t1\t" + file +
           "\t7\tann\tapplication/pdf\t" + name + "\tprinted\n";
}

class IppJobStore : public ::testing::Test {
protected:
    std::vector<ipp::IppJob> Read(const std::string& contents) {
        StoreHostFile(path_, contents);
        return ipp::ReadStoredJobs(path_);
    }

    TempRoot temp_;
    // Declared after the temporary root because members are initialised in that order and the path
    // is taken from it.
    const std::string path_ = (temp_.Path() / "ipp-jobs").string();
};

TEST_F(IppJobStore, AJobIsReadBackAsItWasKept) {
    ipp::IppJob job;
    job.id = 42;
    // The tab and the newline are the table's own separators, so they only survive if they are
    // written in another form, and a backslash must not be mistaken for part of one. The literal
    // is split so that the letter e is not read as a hex digit.
    job.name =
        "Gr\xc3\xbc\xc3\x9f"
        "e\tan\nJ\\rgen";
    job.user = "ann";
    job.format = "application/pdf";
    job.state = IPP_JSTATE_PROCESSING;
    job.reason = "job-printing";
    job.message = "printing";
    job.spoolFile = "sw003Memo";
    job.queueId = 12;
    job.stored = true;
    job.copies = 3;
    // Too large for 32 bits, so a narrower type on the way out or back would show.
    job.bytes = 123456789012ULL;
    job.createdAt = 1000, job.processingAt = 1001;
    ASSERT_TRUE(ipp::StoreJobs({job}, path_));
    // The side file with the ending .new must not be left once the table is stored.
    EXPECT_FALSE(std::filesystem::exists(path_ + ".new"));
    // Only the owner may read or write the table, which holds user and document names.
    EXPECT_EQ(std::filesystem::status(path_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::vector<ipp::IppJob> read = ipp::ReadStoredJobs(path_);
    ASSERT_EQ(read.size(), 1u);
    const ipp::IppJob& back = read[0];
    EXPECT_EQ(back.id, 42);
    EXPECT_EQ(back.name, job.name);
    EXPECT_EQ(back.user, "ann");
    EXPECT_EQ(back.format, "application/pdf");
    EXPECT_EQ(back.state, IPP_JSTATE_PROCESSING);
    EXPECT_EQ(back.reason, "job-printing");
    EXPECT_EQ(back.message, "printing");
    EXPECT_EQ(back.spoolFile, "sw003Memo");
    EXPECT_EQ(back.queueId, 12u);
    EXPECT_TRUE(back.stored);
    EXPECT_EQ(back.copies, 3);
    EXPECT_EQ(back.bytes, 123456789012ULL);
    EXPECT_EQ(back.createdAt, 1000u);
    EXPECT_EQ(back.processingAt, 1001u);
    // Not set above, so it comes back as zero.
    EXPECT_EQ(back.endedAt, 0u);
}

TEST_F(IppJobStore, WhatIsNoJobIsLeftOut) {
    // Keeps the reader's complaints out of the test's output. Every capture must be ended, as
    // gtest allows one at a time.
    testing::internal::CaptureStderr();
    struct Case {
        const char* name;
        std::string contents;
        // IdTooLarge replaces the digit 2 with a number beyond a 32-bit int, so only job 1 stays.
        // IdTwice expects one job for two lines with the same id. StateUnknown turns state 9 into
        // 12, past the last job state IPP defines.
        std::vector<int> ids;  // the jobs read
    } cases[] = {
        {"NoFile", "", {}},
        {"NoHeader", Line(1), {}},
        {"Good", kHeader + Line(1) + Line(2), {1, 2}},
        {"TooFewFields", kHeader + "1\t9\tjob-completed\n" + Line(2), {2}},
        {"IdZero", kHeader + Line(0) + Line(2), {2}},
        {"IdTooLarge", kHeader + Line(1) + "99999999999" + Line(2).substr(1), {1}},
        {"IdTwice", kHeader + Line(1) + Line(1, "sw001Other"), {1}},
        {"StateUnknown", kHeader + "1\t12" + Line(1).substr(3), {}},
        {"NegativeNumber", kHeader + "-1" + Line(1).substr(1), {}},
        {"QuoteInFile", kHeader + Line(1, "sw000\" remove") + Line(2), {2}},
        {"PathAsFile", kHeader + Line(1, "../../etc") + Line(2), {2}},
        {"Latin1Name",
         kHeader +
             Line(1, "sw000Doc",
                  "Gr\xfc\xdf"
                  "e") +
             Line(2),
         {2}},
        {"NameTooLong", kHeader + Line(1, "sw000Doc", std::string(5000, 'x')) + Line(2), {2}},
        {"Binary", kHeader + std::string("\0\xff\t\t\n", 5) + Line(2), {2}},
    };
    for (const Case& c : cases) {
        // Each case starts without a file; NoFile reads in just that condition, where Read would
        // have created an empty one.
        std::filesystem::remove(path_);
        std::vector<ipp::IppJob> jobs = std::string(c.name) == "NoFile" ? ipp::ReadStoredJobs(path_) : Read(c.contents);
        std::vector<int> ids;
        for (const ipp::IppJob& job : jobs) ids.push_back(job.id);
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(IppJobStore, ItIsReadWithinItsBounds) {
    testing::internal::CaptureStderr();
    std::string many = kHeader;
    for (size_t id = 1; id <= ipp::kMaxStoredJobs + 50; ++id) many += Line(static_cast<int>(id));
    EXPECT_EQ(Read(many).size(), ipp::kMaxStoredJobs);
    // The header comes on top of a full allowance of bytes, so the file is too large by the
    // header's length.
    EXPECT_TRUE(Read(kHeader + std::string(ipp::kMaxStoredBytes, 'x')).empty());
    std::filesystem::remove(path_);
    // A directory in the table's place can exist but not be read as a file; the result is an empty
    // table.
    std::filesystem::create_directory(path_);
    EXPECT_TRUE(ipp::ReadStoredJobs(path_).empty());
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("are no jobs, or more than 600"), std::string::npos) << errors;
    EXPECT_NE(errors.find("is no table of jobs"), std::string::npos) << errors;
}

}  // namespace
