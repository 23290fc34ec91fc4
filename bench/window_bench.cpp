// The main window's cost with a long queue: spooling many small jobs with
// the window open against the same with it closed (every new job and
// every finished file shows the list again), and opening the window with
// a long queue against a short one. The program's own notice handling
// serves the spool server's notices, as its main loop would; new jobs are
// paused, so nothing prints. Where a host display is there (DISPLAY, an
// Xvfb too), the window is a real SDL window on it.
//
//   bench_window [--folder DIR] [jobs] [runs]
//
// Each time is the median of the runs; open and closed runs take turns.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "capture/capture.h"
#include "capture/spool_device.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/timer_service.h"
#include "exec/kernel.h"
#include "jobs/job.h"
#include "platform/host.h"
#include "program/program.h"
#include "program_support.h"
#include "ui/main_window.h"

namespace {

using bench::Clock;
using bench::EmptyQueue;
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
        char name[SPOOL_NAME_SIZE];
        std::snprintf(name, sizeof name, "sw000Job%d", n);
        Job* job = NewJob(name, 1, 0);
        job->size = 100;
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
    std::string root =
        bench::FolderArgument(argc, argv, std::filesystem::current_path().string()) + "/bench-window-root";
    int jobs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::filesystem::create_directories(root);
    if (!bench::BootHeadless(root, false)) return 1;
    std::printf("display: %s\n", host::DisplayBackendName());
    if (!Open("dos.library", IDOS) || !Open("utility.library", IUtility) || !Open("intuition.library", IIntuition) ||
        !Open("graphics.library", IGraphics) || !Open("gadtools.library", IGadTools) || !Open("asl.library", IAsl) ||
        !CreateMemoryPool())
        return 1;
    std::string drawer = root + "/spool";
    BPTR previous = 0;
    BPTR lock = bench::EnterSpoolDrawer(drawer, &previous);
    if (!StartCapture() || !OpenTimer()) return 1;

    EmptyQueue(drawer);
    auto spool = [&](bool window) {
        if (window) OpenMainWindow();
        double seconds = SpoolJobs(jobs);
        CloseMainWindow();
        EmptyQueue(drawer);
        return seconds;
    };
    auto [closed, open] = bench::MediansInTurn(runs, [&] { return spool(false); }, [&] { return spool(true); });
    std::printf("spooling %d jobs of 100 bytes: window closed %.3f s, open %.3f s: %.2f x (target at most 1.3)\n", jobs,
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
    bench::LeaveSpoolDrawer(lock, previous);
    std::filesystem::remove_all(root);
    return ShutdownPlatform() ? 0 : 1;
}
