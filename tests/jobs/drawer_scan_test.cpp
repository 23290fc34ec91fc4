// The scan of the spool drawer.
#include "jobs/drawer_scan.h"

#include "jobs/index_file.h"
#include "support/job_store_fixture.h"

namespace {

using DrawerScan = JobStoreTest;

TEST_F(DrawerScan, TakesSpoolFilesOnlyAndDeletesEmptyOnes) {
    // The marker's count is the default for a comment without PRINTCOUNT, so sw002x comes out with
    // 4 while sw001report keeps its own 2.
    nextJobMarker->printCount = 4;
    MakeSpoolFile("sw001report", 100, "RAWPRINTERDATA UNIT 1 PRINTCOUNT 2 LOCKED");
    MakeSpoolFile("sw002x", 50, "RAWPRINTERDATA");
    // The name fits, but the comment lacks RAWPRINTERDATA.
    MakeSpoolFile("sw003y", 50, "UNIT 1");
    // The comment fits, so only the name can rule this file out.
    MakeSpoolFile("swap", 50, "RAWPRINTERDATA");
    MakeSpoolFile("sw004z", 0, "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    MakeSpoolFile("sw005nocomment", 10, nullptr);
    ScanSpoolDrawer();

    std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "<marker>");  // restored jobs go below the marker
    // Compared as a set, so the test does not depend on the order in which the scan meets the
    // files.
    EXPECT_EQ(std::set<std::string>(names.begin() + 1, names.end()), (std::set<std::string>{"sw001report", "sw002x"}));

    Job* report = FindJob("sw001report");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->size, 100u);
    EXPECT_EQ(report->unit, 1);
    EXPECT_EQ(report->printCount, 2);
    EXPECT_EQ(report->locked, 1);
    // A job found by the scan starts active; one restored from the index does not.
    EXPECT_EQ(report->active, 1);
    EXPECT_EQ(report->copyNumber, 1);
    EXPECT_STREQ(report->dateText, "Today");
    EXPECT_STREQ(ShownJobName(report->fileName), "report");

    Job* x = FindJob("sw002x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->unit, 0);
    EXPECT_EQ(x->printCount, 4);
    EXPECT_EQ(x->locked, 0);

    // Only the empty spool file is deleted; files that fail the name or comment test stay on disk.
    EXPECT_FALSE(HostExists("sw004z"));
    for (const char* kept : {"sw003y", "swap", "sw005nocomment"}) EXPECT_TRUE(HostExists(kept)) << kept;
}

// A spool file cut short (the machine was killed while it arrived) says so
// in its comment: it comes back paused and marked, and the index keeps the
// mark across the next restart.
TEST_F(DrawerScan, ASpoolFileCutShortComesBackPausedAndMarked) {
    MakeSpoolFile("sw000whole", 10, "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    MakeSpoolFile("sw000part", 7, "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 INCOMPLETE");
    ScanSpoolDrawer();
    Job* part = FindJob("sw000part");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->incomplete, 1);
    EXPECT_EQ(part->active, 0);
    EXPECT_EQ(FindJob("sw000whole")->incomplete, 0);
    EXPECT_EQ(FindJob("sw000whole")->active, 1);
    SaveIndex();
    EXPECT_NE(ReadHostFile(INDEX_FILE_NAME).find("\"sw000part\" SIZE 7 PRINTCOUNT 1 UNIT 0 INCOMPLETE DAYS"),
              std::string::npos)
        << ReadHostFile(INDEX_FILE_NAME);
    AdvanceClock(5, 0);
    Restart();
    EXPECT_EQ(FindJob("sw000part")->incomplete, 1);
    EXPECT_EQ(FindJob("sw000whole")->incomplete, 0);
}

// A host file whose name holds a ':' would name another place to the
// machine: the scan leaves it alone. Its twin without one, renamed the
// same way, shows that the comment went along.
TEST_F(DrawerScan, ANameWithADeviceColonIsLeftAlone) {
    MakeSpoolFile("sw000ab", 10);
    MakeSpoolFile("sw001cd", 10);
    std::filesystem::rename(drawer_ / "sw000ab", drawer_ / "sw000a:b");
    std::filesystem::rename(drawer_ / "sw001cd", drawer_ / "sw001c;d");
    ScanSpoolDrawer();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw001c;d"}));
    EXPECT_TRUE(HostExists("sw000a:b"));
}

TEST_F(DrawerScan, AnEmptyDrawerGivesNoJobs) {
    ScanSpoolDrawer();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>"}));
}

TEST_F(DrawerScan, ShortMemorySkipsTheFileOnly) {
    MakeSpoolFile("sw001a", 10);
    FailAllAllocations(TRUE);
    ScanSpoolDrawer();  // nothing can be allocated: no jobs, no harm
    FailAllAllocations(FALSE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>"}));
    // With memory back, the same file becomes a job, so the failed scan neither deleted it nor
    // left half a job in the list.
    ScanSpoolDrawer();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw001a"}));
}

}  // namespace
