// A save of the index cut short at every step, by a failing call or by a
// crash, never leaves an index that the next start trusts while it hides
// or invents jobs: every following start shows exactly the jobs whose
// spool files exist.
//
// The dos calls of a save are replaced with SetMethod. A failure makes the
// chosen call fail with "disk full". A crash is taken as the state of the
// drawer just before the chosen call (the index's bytes and date, and the
// drawer's date), which is put back on disk before the next start.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdarg>
#include <optional>

#include "jobs/index_file.h"
#include "support/job_store_fixture.h"

namespace {

struct DiskState {
    std::optional<std::string> index;
    timespec indexTime{};
    timespec drawerTime{};
};

int step = 0;
int failAt = -1;                              // the step that fails, -1 for none
std::vector<DiskState>* snapshots = nullptr;  // the state before each step
std::filesystem::path* drawer = nullptr;
DOSIFace saved;           // the calls as they were
bool slowRename = false;  // time passes while the file is renamed

timespec ModTime(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtim;
}

// Counts a step; TRUE when this one fails.
bool Step() {
    if (snapshots) {
        DiskState state;
        std::filesystem::path index = *drawer / INDEX_FILE_NAME;
        if (std::filesystem::exists(index)) {
            state.index = HostFileContents(index);
            state.indexTime = ModTime(index);
        }
        state.drawerTime = ModTime(*drawer);
        snapshots->push_back(state);
    }
    if (step++ != failAt) return false;
    saved.SetIoErrMethod(IDOS, ERROR_DISK_FULL);
    return true;
}

BPTR HookOpen(DOSIFace* self, CONST_STRPTR name, LONG mode) {
    return Step() ? ZERO : saved.OpenMethod(self, name, mode);
}
LONG HookClose(DOSIFace* self, BPTR file) {
    bool fail = Step();
    LONG closed = saved.CloseMethod(self, file);
    if (fail) saved.SetIoErrMethod(self, ERROR_DISK_FULL);
    return fail ? DOSFALSE : closed;
}
LONG HookWrite(DOSIFace* self, BPTR file, CONST_APTR buffer, LONG length) {
    return Step() ? -1 : saved.WriteMethod(self, file, buffer, length);
}
LONG HookSeek(DOSIFace* self, BPTR file, LONG position, LONG mode) {
    return Step() ? -1 : saved.SeekMethod(self, file, position, mode);
}
LONG HookFPuts(DOSIFace* self, BPTR file, CONST_STRPTR text) {
    return Step() ? -1 : saved.FPutsMethod(self, file, text);
}
// Only the index line's format is written with FPrintf here.
LONG HookFPrintf(DOSIFace* self, BPTR file, CONST_STRPTR format, ...) {
    va_list args;
    va_start(args, format);
    RawDoFmtArg slots[10];
    for (int i = 0; i < 9; ++i) {
        slots[i] = i == 0 || i == 4 || i == 5 ? reinterpret_cast<RawDoFmtArg>(va_arg(args, const char*))
                                              : static_cast<RawDoFmtArg>(va_arg(args, int));
    }
    slots[9] = 0;
    va_end(args);
    return Step() ? -1 : saved.VFPrintfMethod(self, file, format, slots);
}
LONG HookDeleteFile(DOSIFace* self, CONST_STRPTR name) {
    return Step() ? DOSFALSE : saved.DeleteFileMethod(self, name);
}
LONG HookRename(DOSIFace* self, CONST_STRPTR from, CONST_STRPTR to) {
    if (slowRename) AdvanceClock(1, 0);
    return Step() ? DOSFALSE : saved.RenameMethod(self, from, to);
}

class IndexFaults : public JobStoreTest {
protected:
    void SetUp() override {
        JobStoreTest::SetUp();
        drawer = &drawer_;
        saved = *IDOS;
    }
    void TearDown() override {
        Unhook();
        slowRename = false;
        drawer = nullptr;
        snapshots = nullptr;
        JobStoreTest::TearDown();
    }

    void Replace(LONG offset, APTR function) { IExec->SetMethod(reinterpret_cast<Interface*>(IDOS), offset, function); }
    void Hook() {
        IExec->Forbid();
        Replace(offsetof(DOSIFace, OpenMethod), reinterpret_cast<APTR>(HookOpen));
        Replace(offsetof(DOSIFace, CloseMethod), reinterpret_cast<APTR>(HookClose));
        Replace(offsetof(DOSIFace, WriteMethod), reinterpret_cast<APTR>(HookWrite));
        Replace(offsetof(DOSIFace, SeekMethod), reinterpret_cast<APTR>(HookSeek));
        Replace(offsetof(DOSIFace, FPutsMethod), reinterpret_cast<APTR>(HookFPuts));
        Replace(offsetof(DOSIFace, FPrintfMethod), reinterpret_cast<APTR>(HookFPrintf));
        Replace(offsetof(DOSIFace, DeleteFileMethod), reinterpret_cast<APTR>(HookDeleteFile));
        Replace(offsetof(DOSIFace, RenameMethod), reinterpret_cast<APTR>(HookRename));
        IExec->Permit();
    }
    void Unhook() {
        IExec->Forbid();
        Replace(offsetof(DOSIFace, OpenMethod), reinterpret_cast<APTR>(saved.OpenMethod));
        Replace(offsetof(DOSIFace, CloseMethod), reinterpret_cast<APTR>(saved.CloseMethod));
        Replace(offsetof(DOSIFace, WriteMethod), reinterpret_cast<APTR>(saved.WriteMethod));
        Replace(offsetof(DOSIFace, SeekMethod), reinterpret_cast<APTR>(saved.SeekMethod));
        Replace(offsetof(DOSIFace, FPutsMethod), reinterpret_cast<APTR>(saved.FPutsMethod));
        Replace(offsetof(DOSIFace, FPrintfMethod), reinterpret_cast<APTR>(saved.FPrintfMethod));
        Replace(offsetof(DOSIFace, DeleteFileMethod), reinterpret_cast<APTR>(saved.DeleteFileMethod));
        Replace(offsetof(DOSIFace, RenameMethod), reinterpret_cast<APTR>(saved.RenameMethod));
        IExec->Permit();
    }

    // An index saved with jobs a, b and c; then, while the program runs, a
    // is printed and removed and d arrives. The spool files are b, c, d.
    void PrepareQueue() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(drawer_)) {
            IDOS->DeleteFile(entry.path().filename().c_str());
        }
        NewJobList();
        for (const char* name : {"sw000a", "sw001b", "sw002c"}) {
            MakeSpoolFile(name, 10);
            AddJob(name, 10);
        }
        SaveIndex();
        AdvanceClock(5, 0);
        Job* a = FindJob("sw000a");
        UnlinkJob(a);
        FreeMemory(a);
        IDOS->DeleteFile("sw000a");
        MakeSpoolFile("sw003d", 10);
        AddJob("sw003d", 10);
        AdvanceClock(5, 0);
    }

    // The start after: exactly the jobs whose files exist.
    void ExpectQueueMatchesTheFiles(const std::string& context) {
        AdvanceClock(5, 0);
        Restart();
        std::vector<std::string> names = Names();
        EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()),
                  (std::multiset<std::string>{"<marker>", "sw001b", "sw002c", "sw003d"}))
            << context;
    }
};

TEST_F(IndexFaults, AFailureAtAnyStepLeavesATrueQueue) {
    int steps = 0;
    for (failAt = 0;; ++failAt) {
        PrepareQueue();
        step = 0;
        Hook();
        {
            RequesterWatch watch;  // "Error while saving index"
            SaveIndex();
        }
        Unhook();
        ExpectQueueMatchesTheFiles("failure at step " + std::to_string(failAt));
        if (step <= failAt) break;  // the save went through without failing
        steps = step;
    }
    failAt = -1;
    EXPECT_GE(steps, 9);  // open, header, lines, close, delete, rename, restamp
}

TEST_F(IndexFaults, ACrashAtAnyStepLeavesATrueQueue) {
    PrepareQueue();
    std::vector<DiskState> states;
    snapshots = &states;
    step = 0;
    Hook();
    SaveIndex();
    Unhook();
    snapshots = nullptr;
    ASSERT_GE(states.size(), 9u);
    for (size_t i = 0; i < states.size(); ++i) {
        const DiskState& state = states[i];
        std::filesystem::path index = drawer_ / INDEX_FILE_NAME;
        std::filesystem::remove(drawer_ / INDEX_NEW_FILE_NAME);
        std::filesystem::remove(index);
        if (state.index) {
            std::ofstream(index, std::ios::binary) << *state.index;
            timespec times[2] = {state.indexTime, state.indexTime};
            utimensat(AT_FDCWD, index.c_str(), times, 0);
        }
        timespec times[2] = {state.drawerTime, state.drawerTime};
        utimensat(AT_FDCWD, drawer_.c_str(), times, 0);
        // The start after the crash, and the next one.
        ExpectQueueMatchesTheFiles("crash before step " + std::to_string(i));
        ExpectQueueMatchesTheFiles("second start after a crash before step " + std::to_string(i));
        NewJobList();
    }
}

// Renaming the new index into place makes the drawer newer than the file
// written before; the file's date is brought up again, so that the start
// after a clean save still trusts the index.
TEST_F(IndexFaults, TheStartAfterACleanSaveTrustsTheIndexThoughTimePassed) {
    PrepareQueue();
    slowRename = true;
    Hook();
    SaveIndex();
    Unhook();
    AdvanceClock(5, 0);
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw001b", "sw002c", "sw003d"}));
    for (Job* job = NextJob(nextJobMarker); job; job = NextJob(job)) EXPECT_EQ(job->active, 0);  // from the index
}

}  // namespace
