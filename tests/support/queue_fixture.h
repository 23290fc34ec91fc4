// The job store with the capture and the timers up, so that the print
// engine can start what an operation makes printable: parallel.device
// unit 0 writes to the file Output/par0, unless the fixture's host.conf
// says otherwise. A print still running at the end
// is served to its end before the capture goes down.
#pragma once

#include <unistd.h>

#include <cstring>

#include "capture/capture.h"
#include "core/settings.h"
#include "core/timer_service.h"
#include "core/wedge_table.h"
#include "jobs/selection.h"
#include "printing/print_engine.h"
#include "program/program.h"
#include "support/job_store_fixture.h"

class JobQueueTest : public JobStoreTest {
protected:
    void SetUp() override {
        if (hostConf_.empty()) hostConf_ = "[parallel.device]\nunit0 = file:Output/par0\n";
        JobStoreTest::SetUp();
        if (HasFatalFailure()) return;
        settings[OPT_PATCH] = 0;
        deviceCount = 1;
        std::strcpy(wedgeTable[0].deviceName, "parallel.device");
        std::strcpy(wedgeTable[0].outputName, "parallel.device");
        ASSERT_TRUE(StartCapture());
        ASSERT_TRUE(OpenTimer());
    }
    void TearDown() override {
        for (int i = 0; i < 5000 && currentJob; ++i) {
            ServeMainLoopRound(IExec->SetSignal(0, spoolSignal | timerSignal));
            usleep(1000);
        }
        CloseTimer();
        StopCapture();
        JobStoreTest::TearDown();
    }

    // A complete job with its file of 10 bytes, below the marker (as
    // restored at start-up) or above it.
    Job* Queue(const char* name, bool below, WORD active = 1, bool locked = false) {
        MakeSpoolFile(name, 10);
        Job* job = AddJob(name, 10, 1, 0, locked);
        job->active = active;
        if (below) {
            UnlinkJob(job);
            AppendJob(job);
        }
        return job;
    }
    static LONG IndexOf(Job* job) {
        LONG index = 0;
        for (Job* entry = FirstJob(); entry != job; entry = NextJob(entry)) ++index;
        return index;
    }
    static void Select(Job* job) {
        selectedJob = job;
        selectedIndex = IndexOf(job);
    }
};
