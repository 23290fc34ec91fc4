// Printing from Linux through CUPS into the real binaries: a private cupsd
// with a queue on the machine's LPD input and one on its raw print port,
// and `lp` of many small jobs to each. A round is timed from the first lp
// until the last job's bytes are at the machine's sink (each job spooled,
// then printed); LPD and raw rounds take turns, and the medians are held
// against each other: CUPS into LPD / CUPS into the raw port.
//
//   bench_cups_inputs [--folder DIR] [jobs per round] [KiB per job] [rounds]
//
// The LPD queue's client takes any port (reserve=none): its reserved ports
// would run out in the rounds, each left waiting a minute after its
// connection (TIME_WAIT). Needs cupsd and a root user (CUPS's lpd backend runs for root's cupsd
// alone). Run it as the user would, and under `taskset -c 0,1` for a small
// machine.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/lpd_client.h"
#include "support/private_cups.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"

namespace fs = std::filesystem;

namespace {

off_t SinkSize(const fs::path& sink) {
    struct stat info {};
    return stat(sink.c_str(), &info) == 0 ? info.st_size : 0;
}

// Seconds until `jobs` lp's of `file` to `queue` are all at the sink; -1
// when they do not get there.
double Round(PrivateCups& cups, ProgramProcess& machine, const fs::path& sink, const std::string& queue,
             const std::string& file, int jobs) {
    off_t expected = SinkSize(sink) + static_cast<off_t>(fs::file_size(file)) * jobs;
    auto start = bench::Clock::now();
    for (int i = 0; i < jobs; ++i) {
        int code = -1;
        std::string output = cups.Run("lp", {"-d", queue, "-t", "Bench", file}, &code);
        if (code != 0) {
            fprintf(stderr, "bench_cups_inputs: lp failed: %s\n", output.c_str());
            return -1;
        }
    }
    if (!machine.WaitFor([&] { return SinkSize(sink) >= expected; }, 120)) {
        fprintf(stderr, "bench_cups_inputs: the sink holds %jd bytes, not %jd\n", static_cast<intmax_t>(SinkSize(sink)),
                static_cast<intmax_t>(expected));
        return -1;
    }
    return bench::Since(start);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = bench::FolderArgument(argc, argv, fs::current_path().string());
    int jobs = argc > 1 ? atoi(argv[1]) : 200;
    long kib = argc > 2 ? atol(argv[2]) : 4;
    int rounds = argc > 3 ? atoi(argv[3]) : 3;
    if (!fs::exists(PrivateCups::kDaemon) || geteuid() != 0) {
        fprintf(stderr, "bench_cups_inputs: needs %s and root\n", PrivateCups::kDaemon);
        return 1;
    }
    fs::path root = bench::MakeBenchFolder(folder, "bench-cups");
    if (root.empty()) return 1;
    int lpdPort = FreeLoopbackPort(), printPort = FreeLoopbackPort();
    std::ofstream(root / "host.conf") << "[parallel.device]\nunit0 = file:Output/parallel0\n[bridge]\nlpdport = "
                                      << lpdPort << "\nprintport = " << printPort << "\n";
    std::string file = (root / "job.bin").string();
    {
        std::string data;
        for (long i = 0; i < kib * 1024; ++i) data += static_cast<char>((i * 7) % 256);
        std::ofstream(file, std::ios::binary) << data;
    }
    int status = 1;
    {
        PrivateCups cups;
        ProgramProcess machine(root);
        if (!cups.Start() || !machine.Start({}) || !machine.WaitFor([&] { return spoolctl_run::Captures(root); })) {
            fprintf(stderr, "bench_cups_inputs: cupsd or spoolsteward did not start: %s\n", machine.Errors().c_str());
        } else {
            int code = 0;
            cups.Run(
                "lpadmin",
                {"-p", "lpd", "-E", "-v", "lpd://127.0.0.1:" + std::to_string(lpdPort) + "/spoolsteward?reserve=none"},
                &code);
            cups.Run("lpadmin",
                     {"-p", "raw", "-E", "-v", "socket://127.0.0.1:" + std::to_string(printPort) + "/?snmp=false"},
                     &code);
            fs::path sink = root / "Output/parallel0";
            std::vector<double> lpd, raw;
            bool ok = true;
            for (int round = 0; round < rounds && ok; ++round) {
                double l = Round(cups, machine, sink, "lpd", file, jobs);
                double r = Round(cups, machine, sink, "raw", file, jobs);
                ok = l > 0 && r > 0;
                printf("  round %d: CUPS into LPD %.3f s, CUPS into the raw port %.3f s\n", round + 1, l, r);
                lpd.push_back(l);
                raw.push_back(r);
            }
            if (ok) {
                double l = bench::Median(lpd), r = bench::Median(raw);
                printf("%d jobs of %ld KiB, medians of %d rounds\n", jobs, kib, rounds);
                printf("  CUPS into the LPD input     %8.3f s  %6.1f ms a job\n", l, 1000 * l / jobs);
                printf("  CUPS into the raw port      %8.3f s  %6.1f ms a job\n", r, 1000 * r / jobs);
                printf("  LPD / raw port              %8.2f x  (target at most 1.1)\n", l / r);
                status = 0;
            }
            machine.Signal(SIGINT);
            machine.Wait();
        }
    }
    fs::remove_all(root);
    return status;
}
