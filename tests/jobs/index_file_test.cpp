// The index file: its exact lines, restarts from the index and by scan,
// and what the reader accepts.
#include "jobs/index_file.h"

#include "support/job_store_fixture.h"

namespace {

class IndexFile : public JobStoreTest {
protected:
    // Writes `text` as ".index" through dos, as new as the drawer.
    void WriteIndexText(const std::string& text) { MakeFile(INDEX_FILE_NAME, text, nullptr); }

    std::vector<WORD> ActiveFlags() {
        std::vector<WORD> flags;
        for (Job* job = NextJob(nextJobMarker); job; job = NextJob(job)) flags.push_back(job->active);
        return flags;
    }
};

TEST_F(IndexFile, AMarkerOnlyQueueWritesTheHeaderAlone) {
    SaveIndex();
    EXPECT_EQ(ReadHostFile(INDEX_FILE_NAME), INDEX_HEADER);
    EXPECT_FALSE(HostExists(INDEX_NEW_FILE_NAME));
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>"}));
}

TEST_F(IndexFile, OneLinePerJobWithASize) {
    Job* report = AddJob("sw000report", 512, 2, 0, true);
    report->created = {100, 725, 150};
    Job* spooling = AddJob("sw001datatypes", 0);  // a queued file printed through datatypes
    spooling->sourceDir = IDOS->DupLock(spoolLock_);
    Job* plain = AddJob("sw002b", 20, 1, 3);
    plain->created = {1, 2, 3};
    ASSERT_TRUE(WriteIndex());
    EXPECT_EQ(ReadHostFile(INDEX_FILE_NAME),
              "SPOOLSTEWARD INDEX FILE - DO NOT EDIT !!!\n"
              "\"sw000report\" SIZE 512 PRINTCOUNT 2 UNIT 0 LOCKED DAYS 100 MIN 725 TICK 150\n"
              "\"sw002b\" SIZE 20 PRINTCOUNT 1 UNIT 3 DAYS 1 MIN 2 TICK 3\n");
}

TEST_F(IndexFile, RestartFromTheIndexKeepsOrderAndStopsTheJobs) {
    for (const char* name : {"sw002c", "sw000a", "sw001b"}) MakeSpoolFile(name, 10);
    AddJob("sw002c", 10, 3, 1, true);
    AddJob("sw000a", 10);
    AddJob("sw001b", 10);
    SaveIndex();
    AdvanceClock(60, 0);
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw002c", "sw000a", "sw001b"}));
    EXPECT_EQ(ActiveFlags(), (std::vector<WORD>{0, 0, 0}));
    Job* c = FindJob("sw002c");
    EXPECT_EQ(c->printCount, 3);
    EXPECT_EQ(c->unit, 1);
    EXPECT_EQ(c->locked, 1);
    EXPECT_EQ(c->copyNumber, 1);
    EXPECT_EQ(c->size, 10u);
}

TEST_F(IndexFile, AFileDeletedWhileTheProgramWasDownMakesARescan) {
    for (const char* name : {"sw000a", "sw001b", "sw002c"}) {
        MakeSpoolFile(name, 10);
        AddJob(name, 10);
    }
    SaveIndex();
    AdvanceClock(5, 0);
    ASSERT_TRUE(IDOS->DeleteFile("sw001b"));
    AdvanceClock(5, 0);
    Restart();
    std::vector<std::string> names = Names();
    EXPECT_EQ(names[0], "<marker>");
    EXPECT_EQ(std::set<std::string>(names.begin() + 1, names.end()), (std::set<std::string>{"sw000a", "sw002c"}));
    EXPECT_EQ(ActiveFlags(), (std::vector<WORD>{1, 1}));  // found by the scan
    // The scan saved a new index, which the next start trusts.
    AdvanceClock(5, 0);
    Restart();
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(ActiveFlags(), (std::vector<WORD>{0, 0}));
}

TEST_F(IndexFile, AFileAddedWhileTheProgramWasDownMakesARescan) {
    MakeSpoolFile("sw000a", 10);
    AddJob("sw000a", 10);
    SaveIndex();
    AdvanceClock(5, 0);
    MakeSpoolFile("sw001new", 10);
    Restart();
    EXPECT_NE(FindJob("sw000a"), nullptr);
    EXPECT_NE(FindJob("sw001new"), nullptr);
}

// A spool file made in the same tick as the index it is not in (the
// server made it while the index was being written, and the machine was
// killed before the next save) is a job after the restart all the same.
TEST_F(IndexFile, ASpoolFileMadeInTheTickOfTheSaveIsAJobAfterTheRestart) {
    MakeSpoolFile("sw000a", 10);
    AddJob("sw000a", 10);
    SaveIndex();
    MakeSpoolFile("sw001new", 10);  // no tick later
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw000a", "sw001new"}));
    EXPECT_EQ(ActiveFlags(), (std::vector<WORD>{0, 1}));  // the index's job stopped, the file's as scanned
    AdvanceClock(5, 0);
    Restart();  // the index now names it
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw000a", "sw001new"}));
    EXPECT_EQ(ActiveFlags(), (std::vector<WORD>{0, 0}));
}

TEST_F(IndexFile, KeywordsInAnyOrderAndCase) {
    WriteIndexText(std::string(INDEX_HEADER) +
                   "\"sw000a\" unit 1 size 10 tick 3 min 4 days 5 printcount 2 locked\n"
                   "\"sw001b\" SIZE=7 PRINTCOUNT=1 UNIT=0 DAYS=1 MIN=2 TICK=3\n");
    Restart();
    ASSERT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw000a", "sw001b"}));
    Job* a = FindJob("sw000a");
    EXPECT_EQ(a->size, 10u);
    EXPECT_EQ(a->unit, 1);
    EXPECT_EQ(a->printCount, 2);
    EXPECT_EQ(a->locked, 1);
    EXPECT_EQ(a->created.ds_Days, 5);
    EXPECT_EQ(a->created.ds_Minute, 4);
    EXPECT_EQ(a->created.ds_Tick, 3);
    EXPECT_EQ(FindJob("sw001b")->size, 7u);
}

// Names the spool server never makes, but another program may leave in
// the drawer: each file stays one job through a save and a restart from
// the index, and no half of a name becomes a job of its own.
TEST_F(IndexFile, EveryNameIsReadBackAsItself) {
    const std::vector<std::string> names = {"sw000say\"hi\"", "sw001two\nlines", "sw002star*n", "sw003stars**",
                                            "sw004plain"};
    for (const std::string& name : names) {
        StoreHostFile(drawer_ / name, "data");
        ASSERT_TRUE(IDOS->SetComment(name.c_str(), "RAWPRINTERDATA")) << name;
    }
    AdvanceClock(5, 0);
    Restart();  // by scan, which saves
    std::vector<std::string> scanned = Names();
    std::set<std::string> expected(names.begin(), names.end());
    expected.insert("<marker>");
    ASSERT_EQ(std::set<std::string>(scanned.begin(), scanned.end()), expected);
    EXPECT_NE(ReadHostFile(INDEX_FILE_NAME).find("\n\"sw000say*\"hi*\"\" SIZE 4 "), std::string::npos);
    AdvanceClock(5, 0);
    Restart();
    EXPECT_EQ(Names(), scanned);
    EXPECT_EQ(ActiveFlags(), std::vector<WORD>(names.size(), 0));  // from the index
}

// A line the writer would not write (one that does not parse, lacks a
// number keyword, has no name or one too long for a job) may stand for a
// spool file the index would then hide; the spool files are scanned
// instead.
TEST_F(IndexFile, ALineThatCannotBeReadMakesAScan) {
    const std::string numbers = " SIZE 5 PRINTCOUNT 1 UNIT 0 DAYS 1 MIN 2 TICK 3\n";
    for (const std::string& line : {
             "\"sw000a\nb\"" + numbers,  // a name with a newline, unescaped
             "\"sw000a\"b\"" + numbers,  // a name with a quote, unescaped
             std::string("\"sw000a\" PRINTCOUNT 1 UNIT 0 DAYS 1 MIN 2 TICK 3\n"),
             std::string("\"sw000a\" SIZE 5 PRINTCOUNT 1 UNIT 0 DAYS 1 MIN 2\n"),
             numbers.substr(1),
             "\"sw000" + std::string(40, 'n') + "\"" + numbers,
             std::string("\"sw000a\" SIZE 5 PRINTCOUNT 1 UNIT 0 DAYS 1 MIN 2 TICK 3 COPIES 4\n"),
         }) {
        MakeSpoolFile("sw000a", 10);
        MakeSpoolFile("sw001b", 10);
        WriteIndexText(INDEX_HEADER + ("\"sw001b\"" + numbers) + line);
        Restart();
        std::vector<std::string> names = Names();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                  (std::set<std::string>{"<marker>", "sw000a", "sw001b"}))
            << line;
        EXPECT_EQ(ActiveFlags(), (std::vector<WORD>{1, 1})) << line;  // found by the scan
    }
}

// An index line naming a file outside the spool drawer is not one the
// writer writes: no job stands for it, and the drawer is scanned.
TEST_F(IndexFile, ANameOutsideTheDrawerMakesAScan) {
    const std::filesystem::path victim = std::filesystem::path(root_) / "victim.txt";
    const std::string numbers = "\" SIZE 9 PRINTCOUNT 1 UNIT 0 DAYS 1 MIN 2 TICK 3\n";
    for (const std::string& name : {victim.string(), std::string("../../victim.txt"),
                                    std::string("sw000/../../victim.txt"), std::string("SYS:victim.txt")}) {
        StoreHostFile(victim.string(), "victim\n\n");
        MakeSpoolFile("sw000a", 10);
        WriteIndexText(INDEX_HEADER + ("\"sw000a" + numbers) + "\"" + name + numbers);
        Restart();
        EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw000a"})) << name;
        EXPECT_EQ(ActiveFlags(), (std::vector<WORD>{1})) << name;  // found by the scan
        EXPECT_EQ(HostFileContents(victim), "victim\n\n") << name;
    }
}

// A count the window could not set is read as the marker's, as by the
// comment reader.
TEST_F(IndexFile, APrintCountOutsideTheWindowsRangeIsTheMarkers) {
    const struct {
        const char* count;
        UWORD printCount;
    } cases[] = {{"-3", 7}, {"0", 7}, {"1", 1}, {"999", 999}, {"1000", 7}, {"65538", 7}};
    std::string text = INDEX_HEADER;
    for (size_t i = 0; i < std::size(cases); ++i) {
        text +=
            "\"sw00" + std::to_string(i) + "a\" SIZE 5 PRINTCOUNT " + cases[i].count + " UNIT 0 DAYS 1 MIN 2 TICK 3\n";
    }
    WriteIndexText(text);
    NewJobList();
    nextJobMarker->printCount = 7;
    ReadIndex();
    for (size_t i = 0; i < std::size(cases); ++i) {
        Job* job = FindJob(("sw00" + std::to_string(i) + "a").c_str());
        ASSERT_NE(job, nullptr) << cases[i].count;
        EXPECT_EQ(job->printCount, cases[i].printCount) << cases[i].count;
    }
}

// An index that is not whole (no header, emptied, its last line cut) is
// not trusted: the spool files are scanned instead of showing a queue
// that lost jobs.
TEST_F(IndexFile, AnIndexThatIsNotWholeIsReplacedByAScan) {
    const std::string line = "\"sw000a\" SIZE 10 PRINTCOUNT 1 UNIT 0 DAYS 1 MIN 2 TICK 3\n";
    for (const std::string& text :
         {std::string(), std::string("SPOOLSTEWARD INDEX FILE\n") + line,
          std::string(INDEX_HEADER) + line.substr(0, line.size() - 1), std::string(INDEX_HEADER).substr(0, 20)}) {
        MakeSpoolFile("sw000a", 10);
        MakeSpoolFile("sw001b", 10);
        WriteIndexText(text);
        Restart();
        std::vector<std::string> names = Names();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                  (std::set<std::string>{"<marker>", "sw000a", "sw001b"}))
            << text;
        EXPECT_EQ(ActiveFlags(), (std::vector<WORD>{1, 1})) << text;
        EXPECT_EQ(ReadHostFile(INDEX_FILE_NAME).substr(0, strlen(INDEX_HEADER)), INDEX_HEADER);
    }
}

// While a spool job is still being written the index cannot show it, so
// the save leaves no index and the next start scans.
TEST_F(IndexFile, ASaveDuringSpoolingLeavesTheNextStartToTheScan) {
    MakeSpoolFile("sw000done", 10);
    AddJob("sw000done", 10);
    SaveIndex();
    ASSERT_TRUE(HostExists(INDEX_FILE_NAME));
    MakeSpoolFile("sw001spooling", 4);
    AddJob("sw001spooling", 0);
    SaveIndex();
    EXPECT_FALSE(HostExists(INDEX_FILE_NAME));
    Restart();
    EXPECT_NE(FindJob("sw001spooling"), nullptr);
    EXPECT_NE(FindJob("sw000done"), nullptr);
}

TEST_F(IndexFile, AFailedSaveIsShownAndLeavesNoIndex) {
    AddJob("sw000a", 10);
    SaveIndex();
    ASSERT_TRUE(HostExists(INDEX_FILE_NAME));
    BPTR blocker = IDOS->CreateDir(INDEX_NEW_FILE_NAME);  // the new file cannot be made
    ASSERT_NE(blocker, ZERO);
    IDOS->UnLock(blocker);
    {
        RequesterWatch watch;
        SaveIndex();
        std::vector<std::string> texts = watch.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind("Error while saving index: ", 0), 0u) << texts[0];
    }
    EXPECT_FALSE(HostExists(INDEX_FILE_NAME));
}

}  // namespace
