// Printing through the real binaries: a running spoolsteward whose
// parallel.device unit 0 writes to a file sink, and "spoolctl print --raw
// FILE" (the data passes unchanged, so the sink holds the file).
// A job is timed from the start of spoolctl until its last byte is at the
// sink (spooled, then printed: written and read once each way), beside
// /bin/cp of the same file, a read()/write() loop with a 512 KiB buffer and
// one whose calls are as large as the print's requests (BUFFERSIZE). Then a large job, with the resident memory of the
// spoolsteward process sampled from before the job until it is printed: the growth to the peak.
//
//   bench_end_to_end [--folder DIR] [MiB per job] [MiB of the large job] [runs] [BUFFERSIZE...]
//
// Each BUFFERSIZE (by default 4096, the default, and 524288) gets a machine
// of its own: the print moves one buffer per request to the device, so it
// sets how many requests a job takes. Times and growths are medians of the
// runs.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"

namespace {

using bench::Clock;
namespace fs = std::filesystem;

const size_t copyBuffer = 512 * 1024;

struct Machine {
    fs::path root;
    ProgramProcess& program;
    fs::path Sink() const { return root / "Output" / "parallel0"; }
    fs::path Drawer() const { return root / "T" / "spool"; }
};

uintmax_t SizeOf(const fs::path& path) {
    std::error_code error;
    uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

bool DrawerEmpty(const Machine& machine) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(machine.Drawer(), error)) {
        if (entry.path().filename().string().rfind("sw", 0) == 0) return false;
    }
    return true;
}

double ReadWrite(const fs::path& from, const fs::path& to, size_t bufferSize) {
    double seconds = bench::ReadWriteCopy(from, to, bufferSize);
    fs::remove(to);
    return seconds;
}

struct PrintTimes {
    double released = -1;  // spoolctl has returned: the job is spooled
    double printed = -1;   // the last byte is at the sink
};

// Prints `file` with spoolctl; while it goes, `sample` is called every
// millisecond. Returns once the job has left the spool drawer.
template <typename Sample>
PrintTimes Print(const Machine& machine, const fs::path& file, Sample sample) {
    PrintTimes times;
    fs::remove(machine.Sink());  // the file sink appends
    uintmax_t size = SizeOf(file);
    auto start = Clock::now();
    std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(machine.root));
    if (!spoolctl->Start({"print", "--raw", "--name", "Bench", file.string()}, "/dev/null")) return {};
    bool failed = false;
    bool ok = machine.program.WaitFor(
        [&] {
            sample();
            if (times.released < 0 && spoolctl->Ended()) {
                failed = spoolctl->ExitCode() != 0;
                if (failed) return true;
                times.released = bench::Since(start);
            }
            if (times.printed < 0 && SizeOf(machine.Sink()) >= size) times.printed = bench::Since(start);
            return times.released >= 0 && times.printed >= 0;
        },
        600);
    if (!ok || failed) {
        fprintf(stderr, "bench_end_to_end: the print failed: %s\n", spoolctl->Errors().c_str());
        return {};
    }
    // Not timed: the next job starts on an empty queue.
    machine.program.WaitFor([&] { return DrawerEmpty(machine); }, 60);
    if (SizeOf(machine.Sink()) != size) {
        fprintf(stderr, "bench_end_to_end: the sink holds %ju bytes, not %ju\n", SizeOf(machine.Sink()), size);
        return {};
    }
    return times;
}

// The runs on a running machine; the exit status of the bench.
int Measure(const Machine& machine, long bufferSize, long mib, long largeMib, int runs) {
    ProgramProcess& program = machine.program;
    fs::path job = machine.root / "job";
    fs::path copy = machine.root / "copy";
    if (!bench::MakeFile(job, mib)) return 1;
    std::vector<double> cps, loops, requestLoops, released, printed;
    for (int run = 0; run < runs; ++run) {
        cps.push_back(bench::Cp(job, copy));
        loops.push_back(ReadWrite(job, copy, copyBuffer));
        requestLoops.push_back(ReadWrite(job, copy, static_cast<size_t>(bufferSize)));
        PrintTimes times = Print(machine, job, [] {});
        if (times.printed < 0 || cps.back() < 0) return 1;
        released.push_back(times.released);
        printed.push_back(times.printed);
    }
    double cp = bench::Median(cps);
    double loop = bench::Median(loops);
    double requestLoop = bench::Median(requestLoops);
    double print = bench::Median(printed);
    printf("job of %ld MiB, medians of %d runs\n", mib, runs);
    printf("  /bin/cp                           %8.3f s  %8.1f MiB/s\n", cp, mib / cp);
    printf("  read/write loop (%zu KiB)        %8.3f s  %8.1f MiB/s\n", copyBuffer / 1024, loop, mib / loop);
    printf("  read/write loop (%ld KiB)        %8.3f s  %8.1f MiB/s\n", bufferSize / 1024, requestLoop,
           mib / requestLoop);
    printf("  spoolctl print until spooled      %8.3f s\n", bench::Median(released));
    printf("  spoolctl print until at the sink  %8.3f s  %8.1f MiB/s\n", print, mib / print);
    printf("  print / cp                        %8.2f x  (target at most 2.5)\n", print / cp);
    printf("  print / read/write loop           %8.2f x\n", print / loop);
    printf("  print / loop of request size      %8.2f x\n", print / requestLoop);

    if (!bench::MakeFile(job, largeMib)) return 1;
    std::vector<double> growths, seconds;
    for (int run = 0; run < runs; ++run) {
        long before = bench::ResidentKiB(program.Pid());
        long peak = before;
        PrintTimes times = Print(machine, job, [&] { peak = std::max(peak, bench::ResidentKiB(program.Pid())); });
        if (times.printed < 0) return 1;
        growths.push_back(static_cast<double>(peak - before));
        seconds.push_back(times.printed);
        printf("  run %d: resident %ld KiB before, peak %ld KiB\n", run + 1, before, peak);
    }
    printf(
        "job of %ld MiB, medians of %d runs: printed in %.3f s; spoolsteward's resident memory grew by %.0f "
        "KiB to its peak (target well under 16 MiB)\n",
        largeMib, runs, bench::Median(seconds), bench::Median(growths));
    fs::remove(job);
    return 0;
}

// A machine on a fresh root with BUFFERSIZE `bufferSize`, measured; the
// exit status.
int MeasureMachine(const fs::path& folder, long bufferSize, long mib, long largeMib, int runs) {
    // The copies run on the same disk as the spool drawer and the sink.
    fs::path root = bench::MakeBenchFolder(folder.string(), "bench-e2e");
    if (root.empty()) return 1;
    std::ofstream(root / "host.conf") << "[parallel.device]\nunit0 = file:Output/parallel0\n";
    int status = 1;
    {
        ProgramProcess program(root);
        if (program.Start({"BUFFERSIZE=" + std::to_string(bufferSize)}) && program.WaitUntilRunning() &&
            program.WaitFor([&] { return spoolctl_run::Captures(root); })) {
            printf("spoolsteward BUFFERSIZE=%ld\n", bufferSize);
            status = Measure(Machine{root, program}, bufferSize, mib, largeMib, runs);
            program.Signal(SIGINT);
            int end = program.Wait();
            if (!WIFEXITED(end) || WEXITSTATUS(end) != 0) status = 1;
        } else {
            fprintf(stderr, "bench_end_to_end: spoolsteward did not start: %s\n", program.Errors().c_str());
        }
    }
    fs::remove_all(root);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Line by line: the children that fork() makes must not inherit, and
    // write out again, what is still buffered.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    fs::path folder = bench::FolderArgument(argc, argv, fs::current_path().string());
    long mib = argc > 1 ? std::atol(argv[1]) : 256;
    long largeMib = argc > 2 ? std::atol(argv[2]) : 1024;
    int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    // The default buffer, and one as large as the read/write loop's.
    std::vector<long> bufferSizes;
    for (int i = 4; i < argc; ++i) bufferSizes.push_back(std::atol(argv[i]));
    if (bufferSizes.empty()) bufferSizes = {4096, long(copyBuffer)};
    for (long bufferSize : bufferSizes) {
        if (MeasureMachine(folder, bufferSize, mib, largeMib, runs) != 0) return 1;
    }
    return 0;
}
