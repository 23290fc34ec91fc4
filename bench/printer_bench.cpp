// Printing a large job through printer.device to a file sink (the path of
// "spoolctl print": a client process reads the file in chunks and writes
// them through printer.device to parallel.device unit 0) against copying
// the file with read() and write() of the same chunk size, on the same
// disk. Also reports the growth of the resident memory over the runs.
//
//   bench_printer [MiB per job] [runs]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/bridge_print.h"
#include "platform/host.h"

namespace {

using Clock = std::chrono::steady_clock;
const size_t chunk = 512 * 1024;  // what a print job of the bridge reads at a time

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long ResidentKiB() {
    FILE* status = fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (status) {
        if (fscanf(status, "%ld %ld", &pages, &resident) != 2) resident = 0;
        fclose(status);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Copy(const std::string& from, const std::string& to) {
    std::vector<char> buffer(chunk);
    auto start = Clock::now();
    int in = open(from.c_str(), O_RDONLY);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (ssize_t n; (n = read(in, buffer.data(), buffer.size())) > 0;) {
        if (write(out, buffer.data(), static_cast<size_t>(n)) != n) break;
    }
    close(out);
    close(in);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Print(const std::string& from, const std::string& sink) {
    unlink(sink.c_str());  // the file sink appends
    int answer[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, answer);
    auto start = Clock::now();
    bridge::PrintJob job;
    job.dataFd = open(from.c_str(), O_RDONLY);
    job.replyFd = answer[1];
    job.name = "bench";
    if (!bridge::StartPrintJob(job)) return -1;
    char reply[256];
    ssize_t n = read(answer[0], reply, sizeof reply);  // comes once the device is closed
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(answer[0]);
    if (n < 3 || std::string(reply, 2) != "ok") return -1;
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    long mib = argc > 1 ? std::atol(argv[1]) : 256;
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string root = std::filesystem::current_path() / "bench-printer-root";
    std::filesystem::create_directories(root);
    PlatformConfig config;
    config.root = root.c_str();
    if (!BootPlatform(config)) return 1;
    std::string source = root + "/T/job";
    {
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
        int fd = open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (long i = 0; i < mib; ++i) {
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) return 1;
        }
        close(fd);
    }
    std::vector<double> copies, prints;
    long before = ResidentKiB();
    for (int run = 0; run < runs; ++run) {
        copies.push_back(Copy(source, root + "/T/copy"));
        prints.push_back(Print(source, root + "/Output/parallel0"));
        if (prints.back() < 0) {
            fprintf(stderr, "bench_printer: the print failed\n");
            return 1;
        }
    }
    long grown = ResidentKiB() - before;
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
