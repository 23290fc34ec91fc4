// What the benchmarks share: timing, medians, the resident memory of a
// process and its peak, the job files they print and the plain copy they
// are held against.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Seconds from `start` until now.
inline double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds that `body` takes.
template <typename Body>
double Time(Body body) {
    auto start = Clock::now();
    body();
    return Since(start);
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of `runs` results of `measure`.
template <typename Measure>
double MedianOf(int runs, Measure measure) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i) values.push_back(measure());
    return Median(values);
}

// Processor time of the whole process so far, every thread's.
inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The medians of `runs` results of `first` and of `second`, measured in
// turn, so that a change of the host's load during the bench falls on both.
template <typename First, typename Second>
std::pair<double, double> MediansInTurn(int runs, First first, Second second) {
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(first());
        b.push_back(second());
    }
    return {Median(a), Median(b)};
}

// The folder a bench writes its files in: the value of "--folder DIR"
// among the arguments, which are then shifted over it, else `fallback`.
inline std::string FolderArgument(int& argc, char** argv, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--folder") continue;
        std::string folder = argv[i + 1];
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return folder;
    }
    return fallback;
}

// A new drawer "STEM-XXXXXX" in `folder` for a bench's files; empty when
// it cannot be made.
inline std::string MakeBenchFolder(const std::string& folder, const std::string& stem) {
    std::string pattern = folder + "/" + stem + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The resident memory of process `pid` (0: this one) in KiB, or -1 when
// the process is not there.
inline long ResidentKiB(pid_t pid = 0) {
    std::ifstream status(pid ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// The peak resident memory of this process in KiB since the last
// ResetPeakResident (or its start), or -1 when it cannot be read.
inline long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Lets the peak start again from the resident memory of now; FALSE when
// the kernel does not offer it.
inline bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// Writes a job file of `mib` MiB of text; FALSE when it could not.
inline bool MakeFile(const std::string& path, long mib) {
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (long i = 0; i < mib && ok; ++i)
        ok = write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    return close(fd) == 0 && ok;
}

// Copies `from` to `to` with read() and write() of `bufferSize` bytes; the
// seconds it took.
inline double ReadWriteCopy(const std::string& from, const std::string& to, size_t bufferSize) {
    std::vector<char> buffer(bufferSize);
    auto start = Clock::now();
    int in = open(from.c_str(), O_RDONLY);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (ssize_t n; (n = read(in, buffer.data(), buffer.size())) > 0;) {
        if (write(out, buffer.data(), static_cast<size_t>(n)) != n) break;
    }
    close(out);
    close(in);
    return Since(start);
}

// /bin/cp from `from` to `to`; the seconds until it has ended, -1 when it
// failed. The copy is removed again.
inline double Cp(const std::string& from, const std::string& to) {
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/cp", "cp", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = Since(start);
    unlink(to.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace bench
