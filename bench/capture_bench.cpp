// Spooling a job through the capture against writing the same data with
// write() calls of the same size to a file on the same disk: a client task
// writes through printer.device (caught into spool.device) or straight to
// spool.device, in writes of 100 B, 4 KiB and 64 KiB. Then the time until
// a print of the bridge (what "spoolctl print" does) returns beside
// copying the file with /bin/cp, the growth of the resident memory while a
// large job is spooled, and many small jobs under one name beside as many
// under names of their own (each new spool file takes the lowest free
// number of its name); then, with as many jobs in the drawer, a job spooled
// right after one of them was removed, under the name they share beside
// names of their own.
//
//   bench_capture [--folder DIR] [MiB per job] [MiB for 100-byte writes] [MiB of the large job] [runs] [small jobs]
//
// Each time is the median of the runs; the two sides of a ratio are
// measured in turn.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bridge_print_timing.h"
#include "capture/capture.h"
#include "capture/spool_device.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/spool_names.h"
#include "exec/kernel.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "program_support.h"

namespace {

using bench::Clock;
using bench::Since;

int runs = 3;

// write() of `total` bytes in pieces of `size`.
double PlainWrite(const std::string& path, const std::vector<char>& data, size_t size, size_t total) {
    auto start = Clock::now();
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (size_t done = 0; done < total; done += size) {
        if (write(fd, data.data(), size) != static_cast<ssize_t>(size)) break;
    }
    close(fd);
    double seconds = Since(start);
    unlink(path.c_str());
    return seconds;
}

// Runs `body` in a client task with an I/O request of its own, and waits
// until the task has gone.
void AsClient(const std::function<void(IOStdReq*)>& body) {
    Task* self = IExec->FindTask(nullptr);
    kernel::TaskStart start;
    start.name = "BenchClient";
    start.body = [&] {
        MsgPort* replies = IExec->CreateMsgPort();
        auto* request = reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(replies, sizeof(IOExtSer)));
        body(request);
        IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
        IExec->DeleteMsgPort(replies);
        IExec->Signal(self, SIGBREAKF_CTRL_D);
    };
    kernel::StartTask(start);
    IExec->Wait(SIGBREAKF_CTRL_D);
    while (IExec->FindTask("BenchClient")) usleep(100);
}

BYTE Write(IOStdReq* request, const void* data, size_t length) {
    request->io_Command = CMD_WRITE;
    request->io_Data = const_cast<void*>(data);
    request->io_Length = static_cast<ULONG>(length);
    return IExec->DoIO(reinterpret_cast<IORequest*>(request));
}

// A client task opens `device` unit 0 and writes `total` bytes in pieces
// of `size`; the time until its close has returned.
double Spool(const char* device, const std::vector<char>& data, size_t size, size_t total) {
    bool ok = false;
    double seconds = 0;
    AsClient([&](IOStdReq* request) {
        auto begin = Clock::now();
        if (IExec->OpenDevice(device, 0, reinterpret_cast<IORequest*>(request), 0) == 0) {
            ok = true;
            for (size_t done = 0; done < total && ok; done += size) ok = Write(request, data.data(), size) == 0;
            IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
        }
        seconds = Since(begin);
    });
    return ok ? seconds : -1;
}

// A client task spools `count` jobs of 100 bytes that stay in the drawer,
// job n named `name(n)`; the time until the last close has returned.
template <typename Name>
double SpoolJobs(int count, Name name) {
    double seconds = 0;
    AsClient([&](IOStdReq* request) {
        auto begin = Clock::now();
        for (int n = 0; n < count; ++n) {
            std::string job = "@{SWCMD:NAMEJOB/" + name(n) + "}" + std::string(1, '\0') + std::string(100, 'j');
            if (IExec->OpenDevice(SPOOL_DEVICE_NAME, 0, reinterpret_cast<IORequest*>(request), 0) != 0) break;
            Write(request, job.data(), job.size());
            IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
            // The notices the program would take, so that they do not pile up.
            while (Message* notice = IExec->GetMsg(notifyPort)) IExec->ReplyMsg(notice);
        }
        seconds = Since(begin);
    });
    return seconds;
}

void EmptyDrawer(const std::string& drawer) {
    for (const auto& entry : std::filesystem::directory_iterator(drawer)) std::filesystem::remove(entry.path());
}

// With `count` jobs named `name(n)` in the drawer, `rounds` times: the
// program removes job `count / 2 + round` and a job named `name(count +
// round)` is spooled; the time of the spooling alone, per job.
template <typename Name>
double SpoolAfterRemovals(const std::string& drawer, int count, int rounds, Name name) {
    SpoolJobs(count, name);
    bool shared = name(0) == name(1);  // else each job is number 0 of its name
    double seconds = 0;
    for (int round = 0; round < rounds; ++round) {
        char gone[SPOOL_NAME_SIZE];
        int removed = count / 2 + round;
        FormatSpoolName(gone, shared ? removed : 0, name(removed).c_str());
        std::filesystem::remove(drawer + "/" + gone);
        CountSpoolFileGone(gone);
        std::string next = name(count + round);
        seconds += SpoolJobs(1, [&](int) { return next; });
    }
    EmptyDrawer(drawer);
    return seconds / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root =
        bench::FolderArgument(argc, argv, std::filesystem::current_path().string()) + "/bench-capture-root";
    long mib = argc > 1 ? std::atol(argv[1]) : 256;
    long smallMib = argc > 2 ? std::atol(argv[2]) : 16;
    long largeMib = argc > 3 ? std::atol(argv[3]) : 1024;
    if (argc > 4) runs = std::max(1, std::atoi(argv[4]));
    int smallJobs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 2000;
    std::filesystem::create_directories(root);
    PlatformConfig config;
    config.root = root.c_str();
    if (!BootPlatform(config)) return 1;
    Library* dos = IExec->OpenLibrary("dos.library", 0);
    Library* utility = IExec->OpenLibrary("utility.library", 0);
    IDOS = reinterpret_cast<DOSIFace*>(IExec->GetInterface(dos, "main", 1, nullptr));
    IUtility = reinterpret_cast<UtilityIFace*>(IExec->GetInterface(utility, "main", 1, nullptr));
    if (!IDOS || !IUtility || !CreateMemoryPool()) return 1;
    std::string drawer = root + "/spool";
    BPTR previous = 0;
    BPTR lock = bench::EnterSpoolDrawer(drawer, &previous);
    if (!StartCapture()) return 1;
    HostProgramReady();  // the bridge's prints go on from here, as in the program

    std::vector<char> data(64 * 1024);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
    printf("spooling, %ld MiB per job (%ld MiB with 100-byte writes); ratio = write() time / spool time\n", mib,
           smallMib);
    for (size_t size : {size_t(100), size_t(4096), size_t(65536)}) {
        size_t total = static_cast<size_t>(size == 100 ? smallMib : mib) << 20;
        total -= total % size;
        auto spool = [&](const char* device) {
            double seconds = Spool(device, data, size, total);
            EmptyDrawer(drawer);
            while (Message* notice = IExec->GetMsg(notifyPort)) IExec->ReplyMsg(notice);
            return seconds;
        };
        double plain = bench::MedianOf(runs, [&] { return PlainWrite(drawer + "/plain", data, size, total); });
        double viaPrinter = bench::MedianOf(runs, [&] { return spool(PRINTERNAME); });
        double viaSpool = bench::MedianOf(runs, [&] { return spool(SPOOL_DEVICE_NAME); });
        printf(
            "%6zu B writes: write() %7.3f s, printer.device %7.3f s (ratio %.2f), spool.device %7.3f s "
            "(ratio %.2f)\n",
            size, plain, viaPrinter, plain / viaPrinter, viaSpool, plain / viaSpool);
    }

    std::string source = root + "/job";
    bench::MakeFile(source, mib);
    auto [copy, print] = bench::MediansInTurn(
        runs, [&] { return bench::Cp(source, root + "/copy"); },
        [&] {
            double seconds = bench::BridgePrint(source);
            EmptyDrawer(drawer);
            while (Message* notice = IExec->GetMsg(notifyPort)) IExec->ReplyMsg(notice);
            return seconds;
        });
    printf("print of %ld MiB through the bridge %.3f s, /bin/cp %.3f s: %.2f x\n", mib, print, copy, print / copy);

    bench::MakeFile(source, largeMib);
    long before = bench::ResidentKiB();
    double large = bench::BridgePrint(source);
    long grown = bench::ResidentKiB() - before;
    EmptyDrawer(drawer);
    while (Message* notice = IExec->GetMsg(notifyPort)) IExec->ReplyMsg(notice);
    printf("spooling a %ld MiB job: %.3f s, resident memory grew by %ld KiB\n", largeMib, large, grown);
    std::filesystem::remove(source);

    auto jobs = [&](auto name) {
        double seconds = SpoolJobs(smallJobs, name);
        EmptyDrawer(drawer);
        return seconds;
    };
    auto ownName = [](int n) { return "job" + std::to_string(n); };
    auto sameName = [](int) { return std::string("same"); };
    auto [distinct, same] = bench::MediansInTurn(runs, [&] { return jobs(ownName); }, [&] { return jobs(sameName); });
    printf("%d jobs of 100 bytes: distinct names %.3f s, one name %.3f s (ratio %.2f)\n", smallJobs, distinct, same,
           same / distinct);
    const int rounds = 20;
    auto [distinctAfter, sameAfter] = bench::MediansInTurn(
        runs, [&] { return SpoolAfterRemovals(drawer, smallJobs, rounds, ownName); },
        [&] { return SpoolAfterRemovals(drawer, smallJobs, rounds, sameName); });
    printf("a job spooled after a removal, %d jobs in the drawer: distinct names %.3f ms, one name %.3f ms (ratio %.2f)\n",
           smallJobs, distinctAfter * 1e3, sameAfter * 1e3, sameAfter / distinctAfter);

    StopCapture();
    bench::LeaveSpoolDrawer(lock, previous);
    IExec->DropInterface(reinterpret_cast<Interface*>(IDOS));
    IExec->DropInterface(reinterpret_cast<Interface*>(IUtility));
    IExec->CloseLibrary(dos);
    IExec->CloseLibrary(utility);
    ShutdownPlatform();
    std::filesystem::remove_all(root);
    return 0;
}
