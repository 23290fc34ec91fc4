// A booted machine with what the job store uses: dos, utility and
// intuition (for its error requesters, on a headless display unless the
// fixture chose another), the memory pool, the settings at
// their defaults, and an empty spool drawer T:spool as the current
// directory with the job list and its marker. Spool files are made
// through dos, so that their dates come from the platform's clock.
#pragma once

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "display/display.h"
#include "intuition/easy_request.h"
#include "jobs/index_file.h"
#include "jobs/job.h"
#include "support/booted_platform.h"
#include "support/program_globals.h"
#include "support/requester_answers.h"

class JobStoreTest : public BootedPlatform {
protected:
    void SetUp() override {
        // A fixture built on this one may have set its display, or only its size.
        if (!displayConfig_) displayConfig_.emplace();
        if (displayConfig_->backend.empty()) displayConfig_->backend = "headless";
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("dos.library", IDOS), nullptr);
        ASSERT_NE(OpenInterface("utility.library", IUtility), nullptr);
        ASSERT_NE(OpenInterface("intuition.library", IIntuition), nullptr);
        ASSERT_TRUE(CreateMemoryPool());
        PresetSettings();
        ApplyNumberSettings();
        BPTR made = IDOS->CreateDir("T:spool");
        ASSERT_NE(made, ZERO);
        IDOS->UnLock(made);
        spoolLock_ = IDOS->Lock("T:spool", SHARED_LOCK);
        ASSERT_NE(spoolLock_, ZERO);
        previousDir_ = IDOS->CurrentDir(spoolLock_);
        drawer_ = std::filesystem::path(root_) / "T" / "spool";
        NewJobList();
    }

    void TearDown() override {
        if (spoolLock_) {
            IDOS->CurrentDir(previousDir_);
            IDOS->UnLock(spoolLock_);
        }
        spoolLock_ = ZERO;
        FreeJobList();  // as the program's end leaves it
        DeleteMemoryPool();
        BootedPlatform::TearDown();
    }

    // An empty job list with a fresh marker, as at start-up.
    void NewJobList() {
        if (nextJobMarker) {
            while (Node* node = IExec->RemHead(&JobList)) FreeMemory(node);
        }
        InitJobList();
        ASSERT_NE(CreateMarker(), nullptr);
    }

    // The program ends and starts again: a new list, then ReadIndex.
    void Restart() {
        NewJobList();
        ReadIndex();
    }

    // A file in the spool drawer with `content` and, when given, `comment`.
    void MakeFile(const std::string& name, const std::string& content, const char* comment) {
        BPTR file = IDOS->Open(name.c_str(), MODE_NEWFILE);
        ASSERT_NE(file, ZERO) << name;
        if (!content.empty()) {
            ASSERT_EQ(IDOS->Write(file, content.data(), static_cast<LONG>(content.size())),
                      static_cast<LONG>(content.size()));
        }
        IDOS->Close(file);
        if (comment) {
            ASSERT_TRUE(IDOS->SetComment(name.c_str(), comment));
        }
    }
    void MakeSpoolFile(const std::string& name, size_t size,
                       const char* comment = "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1") {
        MakeFile(name, std::string(size, 'x'), comment);
    }

    // A job put into the list as the spool server's notice would: above
    // the marker, with a size.
    Job* AddJob(const char* name, ULONG size, UWORD printCount = 1, UWORD unit = 0, bool locked = false) {
        Job* job = NewJob(name, printCount, 1);
        EXPECT_NE(job, nullptr);
        job->size = size;
        job->unit = unit;
        job->locked = locked;
        IDOS->DateStamp(&job->created);
        InsertNewJob(job);
        return job;
    }

    // The list as "name" entries, the marker as "<marker>".
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (Job* job = FirstJob(); job; job = NextJob(job)) {
            names.push_back(job == nextJobMarker ? "<marker>" : job->fileName);
        }
        return names;
    }

    std::string ReadHostFile(const std::string& name) { return HostFileContents(drawer_ / name); }
    // The file comment of a file of the spool drawer, "<no file>" without one.
    static std::string CommentOf(const char* name) {
        BPTR lock = IDOS->Lock(name, SHARED_LOCK);
        if (!lock) return "<no file>";
        FileInfoBlock info{};
        IDOS->Examine(lock, &info);
        IDOS->UnLock(lock);
        return info.fib_Comment;
    }
    bool HostExists(const std::string& name) { return std::filesystem::exists(drawer_ / name); }

    // Answers every requester with its rightmost button from a host thread
    // while alive, keeping their texts.
    class RequesterWatch : public RequesterAnswers {
    public:
        RequesterWatch() : RequesterAnswers({0}) {}
    };

    ProgramGlobals globals_;  // before the drawer's lock: put back after TearDown
    std::filesystem::path drawer_;
    BPTR spoolLock_ = ZERO;
    BPTR previousDir_ = ZERO;
};
