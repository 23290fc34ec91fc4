// The main window's cost with a long queue: spooling many small jobs with
// the window open against the same with it closed (every new job and
// every finished file shows the list again), and opening the window with
// a long queue against a short one. The program's own notice handling
// serves the spool server's notices, as its main loop would; new jobs are
// paused, so nothing prints.
//
//   bench_window [jobs] [runs]
//
// Each time is the median of the runs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "capture/capture.h"
#include "capture/spool_device.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "core/timer_service.h"
#include "core/wedge_table.h"
#include "exec/kernel.h"
#include "host/display.h"
#include "jobs/job.h"
#include "jobs/selection.h"
#include "platform/host.h"
#include "program/program.h"
#include "ui/main_window.h"

namespace {

using bench::Clock;
using bench::Since;

template <typename IFace>
bool Open(const char* name, IFace*& iface) {
    Library* base = IExec->OpenLibrary(name, 0);
    if (base) iface = reinterpret_cast<IFace*>(IExec->GetInterface(base, "main", 1, nullptr));
    return iface != nullptr;
}

LONG QueuedJobs() {
    LONG count = 0;
    for (Job* job = FirstJob(); job; job = NextJob(job)) count += job != nextJobMarker;
    return count;
}

bool AllSpooled() {
    for (Job* job = FirstJob(); job; job = NextJob(job)) {
        if (job != nextJobMarker && job->size == 0) return false;
    }
    return true;
}

// The queue emptied and its files deleted, the marker paused again.
void EmptyQueue(const std::string& drawer) {
    if (nextJobMarker) {
        while (Node* node = IExec->RemHead(&JobList)) FreeMemory(node);
    }
    InitJobList();
    selectedJob = CreateMarker();
    selectedJob->active = 0;
    selectedIndex = 0;
    for (const auto& entry : std::filesystem::directory_iterator(drawer)) std::filesystem::remove(entry.path());
}

// A client task spools `count` jobs of 100 bytes under names of their own
// while this task serves the notices; the time until every job is queued
// with its size.
double SpoolJobs(int count) {
    Task* self = IExec->FindTask(nullptr);
    kernel::TaskStart start;
    start.name = "BenchClient";
    start.body = [count, self] {
        MsgPort* replies = IExec->CreateMsgPort();
        auto* request = reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(replies, sizeof(IOStdReq)));
        for (int n = 0; n < count; ++n) {
            std::string job =
                "@{SWCMD:NAMEJOB/Job" + std::to_string(n) + "}" + std::string(1, '\0') + std::string(100, 'j');
            if (IExec->OpenDevice(SPOOL_DEVICE_NAME, 0, reinterpret_cast<IORequest*>(request), 0) != 0) break;
            request->io_Command = CMD_WRITE;
            request->io_Data = job.data();
            request->io_Length = static_cast<ULONG>(job.size());
            IExec->DoIO(reinterpret_cast<IORequest*>(request));
            IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
        }
        IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
        IExec->DeleteMsgPort(replies);
        IExec->Signal(self, SIGBREAKF_CTRL_D);
    };
    auto begin = Clock::now();
    kernel::StartTask(start);
    bool clientDone = false;
    while (!clientDone || QueuedJobs() < count || !AllSpooled()) {
        ULONG received = IExec->Wait(spoolSignal | SIGBREAKF_CTRL_D);
        if (received & SIGBREAKF_CTRL_D) clientDone = true;
        ServeMainLoopRound(received & spoolSignal);
    }
    double seconds = Since(begin);
    while (IExec->FindTask("BenchClient")) usleep(100);
    return seconds;
}

void QueueJobs(int count) {
    for (int n = 0; n < count; ++n) {
        Job* job = AllocateJob();
        std::snprintf(job->fileName, sizeof job->fileName, "sw000Job%d", n);
        job->size = 100;
        job->printCount = 1;
        job->copyNumber = 1;
        InsertNewJob(job);
    }
}

double OpenAndClose() {
    auto begin = Clock::now();
    OpenMainWindow();
    double seconds = Since(begin);
    CloseMainWindow();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    int jobs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::string root = std::filesystem::current_path() / "bench-window-root";
    std::filesystem::create_directories(root);
    host::DisplayConfig display;
    display.backend = "headless";
    host::SetDisplayConfig(display);
    PlatformConfig config;
    config.root = root.c_str();
    config.taskName = "bench";
    if (!BootPlatform(config)) return 1;
    if (!Open("dos.library", IDOS) || !Open("utility.library", IUtility) || !Open("intuition.library", IIntuition) ||
        !Open("graphics.library", IGraphics) || !Open("gadtools.library", IGadTools) || !Open("asl.library", IAsl) ||
        !CreateMemoryPool())
        return 1;
    std::string drawer = root + "/spool";
    std::filesystem::create_directories(drawer);
    BPTR lock = IDOS->Lock(drawer.c_str(), SHARED_LOCK);
    BPTR previous = IDOS->CurrentDir(lock);
    PresetSettings();
    ApplyNumberSettings();
    deviceCount = 1;
    std::strcpy(wedgeTable[0].deviceName, "parallel.device");
    std::strcpy(wedgeTable[0].outputName, "parallel.device");
    if (!StartCapture() || !OpenTimer()) return 1;

    EmptyQueue(drawer);
    auto spool = [&](bool window) {
        if (window) OpenMainWindow();
        double seconds = SpoolJobs(jobs);
        CloseMainWindow();
        EmptyQueue(drawer);
        return seconds;
    };
    double closed = bench::MedianOf(runs, [&] { return spool(false); });
    double open = bench::MedianOf(runs, [&] { return spool(true); });
    std::printf("spooling %d jobs of 100 bytes: window closed %.3f s, open %.3f s: %.2f x (target at most 1.5)\n", jobs,
                closed, open, open / closed);

    QueueJobs(10);
    double few = bench::MedianOf(runs * 3, OpenAndClose);
    EmptyQueue(drawer);
    QueueJobs(jobs);
    double many = bench::MedianOf(runs * 3, OpenAndClose);
    EmptyQueue(drawer);
    std::printf("opening the window: 10 jobs %.2f ms, %d jobs %.2f ms: %.2f x (target at most 2)\n", few * 1e3, jobs,
                many * 1e3, many / few);

    CloseTimer();
    StopCapture();
    while (Node* node = IExec->RemHead(&JobList)) FreeMemory(node);
    IDOS->CurrentDir(previous);
    IDOS->UnLock(lock);
    DeleteMemoryPool();
    std::filesystem::remove_all(root);
    return ShutdownPlatform() ? 0 : 1;
}
