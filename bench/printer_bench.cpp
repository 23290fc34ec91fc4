// Printing a large job through printer.device to a file sink (the path of
// "spoolctl print": a client process reads the file in chunks and writes
// them through printer.device to parallel.device unit 0) against copying
// the file with read() and write() of the same chunk size, on the same
// disk. Also reports the growth of the resident memory over the runs.
//
//   bench_printer [--folder DIR] [MiB per job] [runs]
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bridge_print_timing.h"
#include "platform/host.h"

namespace {

using bench::Clock;
using bench::Median;
const size_t chunk = 512 * 1024;  // what a print job of the bridge reads at a time

double Print(const std::string& from, const std::string& sink) {
    unlink(sink.c_str());  // the file sink appends
    return bench::BridgePrint(from);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = bench::FolderArgument(argc, argv, std::filesystem::current_path().string());
    long mib = argc > 1 ? std::atol(argv[1]) : 256;
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string root = bench::MakeBenchFolder(folder, "bench-printer-root");
    if (root.empty()) return 1;
    PlatformConfig config;
    config.root = root.c_str();
    if (!BootPlatform(config)) return 1;
    HostProgramReady();  // no program here: the bridge's prints go straight to printer.device
    std::string source = root + "/T/job";
    if (!bench::MakeFile(source, mib)) return 1;
    std::vector<double> copies, prints;
    long before = bench::ResidentKiB();
    for (int run = 0; run < runs; ++run) {
        copies.push_back(bench::ReadWriteCopy(source, root + "/T/copy", chunk));
        prints.push_back(Print(source, root + "/Output/parallel0"));
        if (prints.back() < 0) {
            fprintf(stderr, "bench_printer: the print failed\n");
            return 1;
        }
    }
    long grown = bench::ResidentKiB() - before;
    double copy = Median(copies);
    double print = Median(prints);
    printf("job of %ld MiB, median of %d runs\n", mib, runs);
    printf("copy (read/write, %zu KiB)   %8.3f s  %8.1f MiB/s\n", chunk / 1024, copy, mib / copy);
    printf("print via printer.device    %8.3f s  %8.1f MiB/s\n", print, mib / print);
    printf("print time / copy time      %8.2f\n", print / copy);
    printf("resident memory growth      %8ld KiB\n", grown);
    ShutdownPlatform();
    std::filesystem::remove_all(root);
    return 0;
}
