// Small PostScript jobs printed from Linux through a CUPS of the bench's
// own into the real spoolsteward: through its IPP printer (a driverless
// queue, lpadmin -m everywhere) beside the same jobs through CUPS's raw
// socket queue on the machine's raw print port, in one run. Each way is
// timed from the first lp until CUPS holds none of the jobs and the
// machine has printed them all.
//
//   bench_ipp_cups [jobs] [runs]
//
// By default 200 jobs, 3 runs; times are medians.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/host_file.h"
#include "support/lpd_client.h"
#include "support/private_cups.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

const std::string kPage =
    "%!PS-Adobe-3.0\n%%Title: Bench\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
    "72 720 moveto (Bench) show showpage\n%%EOF\n";

// The machine's queue holds the next-job marker alone.
bool QueueEmpty(const std::string& root) {
    std::unique_ptr<ProgramProcess> jobs(spoolctl_run::New(root));
    if (!jobs->Start({"jobs"}, "/dev/null") || jobs->ExitCode() != 0) return false;
    std::string listing = jobs->Output();
    return std::count(listing.begin(), listing.end(), '\n') == 2;  // the heading and the marker
}

// Seconds until `jobs` jobs of `queue` are at the sink; -1 on failure.
double PrintAll(PrivateCups& cups, ProgramProcess& machine, const std::string& root, const std::string& sink,
                const std::string& queue, const std::string& page, int jobs) {
    std::filesystem::remove(sink);
    auto start = bench::Clock::now();
    for (int n = 0; n < jobs; ++n) {
        int code = -1;
        cups.Run("lp", {"-d", queue, page}, &code);
        if (code != 0) return -1;
    }
    // Done once CUPS holds none of the jobs and the machine's queue is
    // empty: the jobs printed, whatever language they reached the sink in
    // (CUPS may convert them on the way).
    bool done = machine.WaitFor([&] { return cups.Run("lpstat", {"-o", queue}).empty() && QueueEmpty(root); }, 600);
    done = done && !HostFileContents(sink).empty();
    return done ? bench::Since(start) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int jobs = argc > 1 ? atoi(argv[1]) : 200;
    int runs = argc > 2 ? atoi(argv[2]) : 3;
    TempRoot temp;
    std::string root = temp.Path().string();
    int ippPort = FreeLoopbackPort(), rawPort = FreeLoopbackPort();
    std::filesystem::create_directories(root + "/Env/Sys");
    std::ofstream(root + "/Env/Sys/printer.prefs") << "type postscript\n";
    std::ofstream(root + "/host.conf") << "[parallel.device]\nunit0 = file:Output/par0\n[bridge]\nippport = " << ippPort
                                       << "\nprintport = " << rawPort << "\n";
    ProgramProcess machine(root);
    if (!machine.Start({}) || !machine.WaitFor([&] { return spoolctl_run::Captures(root); })) {
        fprintf(stderr, "bench_ipp_cups: the machine did not start: %s\n", machine.Errors().c_str());
        return 1;
    }
    PrivateCups cups;
    if (!cups.Start()) {
        fprintf(stderr, "bench_ipp_cups: cupsd did not start: %s\n", cups.ErrorLog().c_str());
        return 1;
    }
    int code = -1;
    std::string ippUri = "ipp://127.0.0.1:" + std::to_string(ippPort) + "/ipp/print";
    std::string rawUri = "socket://127.0.0.1:" + std::to_string(rawPort) + "/?snmp=false";
    cups.Run("lpadmin", {"-p", "ipp", "-E", "-v", ippUri, "-m", "everywhere"}, &code);
    if (code == 0) cups.Run("lpadmin", {"-p", "raw", "-E", "-v", rawUri}, &code);
    if (code != 0) {
        fprintf(stderr, "bench_ipp_cups: lpadmin failed: %s\n", cups.ErrorLog().c_str());
        return 1;
    }
    std::string page = root + "/page.ps", sink = root + "/Output/par0";
    StoreHostFile(page, kPage);
    std::vector<double> ipp, raw;
    for (int run = 0; run < runs; ++run) {
        raw.push_back(PrintAll(cups, machine, root, sink, "raw", page, jobs));
        ipp.push_back(PrintAll(cups, machine, root, sink, "ipp", page, jobs));
        if (raw.back() < 0 || ipp.back() < 0) {
            fprintf(stderr, "bench_ipp_cups: the jobs did not all print: %s\n", cups.ErrorLog().c_str());
            return 1;
        }
    }
    double ippTime = bench::Median(ipp), rawTime = bench::Median(raw);
    printf("%d small PostScript jobs through CUPS, medians of %d runs\n", jobs, runs);
    printf("  raw socket queue, raw print port   %8.3f s\n", rawTime);
    printf("  driverless queue, IPP printer      %8.3f s\n", ippTime);
    printf("  IPP / raw                          %8.2f x  (target at most 1.2)\n", ippTime / rawTime);
    // Which way CUPS sends PostScript to the driverless queue: without a
    // PPD of its own unchanged; with one (the printer lists PDF or
    // raster) through ghostscript into PDF, a conversion per job.
    if (cups.ErrorLog().find("PPD creation failed") != std::string::npos)
        printf("  (CUPS made no driverless PPD: the IPP queue sends the jobs unfiltered)\n");
    return 0;
}
