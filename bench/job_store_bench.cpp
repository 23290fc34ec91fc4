// Restoring a queue of 10,000 jobs at start-up: ReadIndex from a trusted
// index against reading the same bytes with plain read(), and the scan of
// the spool drawer against listing the drawer with readdir() (and against
// readdir() with lstat() and the comment's getxattr() of each entry, the
// host work the scan cannot avoid).
//
//   bench_job_store [--folder DIR] [jobs] [runs]
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "jobs/drawer_scan.h"
#include "jobs/index_file.h"
#include "jobs/job.h"
#include "platform/host.h"
#include "program/program.h"
#include "program_support.h"

namespace {

using bench::Median;
using bench::Time;
// Unlinks each node before freeing it, until RemHead returns null, then sets up the list with just
// a marker, the state main starts each timed restore from.
void NewJobList() {
    while (Node* node = IExec->RemHead(&JobList)) FreeMemory(node);
    InitJobList();
    CreateMarker();
}

// The marker is in the list as well and is taken off the count: 10000 jobs and the marker make
// 10001 steps. The list must hold the marker, since the unsigned result would wrap on an empty
// one.
size_t CountJobs() {
    size_t count = 0;
    for (Job* job = FirstJob(); job; job = NextJob(job)) count++;
    return count - 1;
}

// The bytes are thrown away; the loop stops at the end of the file, where read() returns 0.
void PlainRead(const std::string& path) {
    std::vector<char> buffer(64 * 1024);
    int fd = open(path.c_str(), O_RDONLY);
    while (read(fd, buffer.data(), buffer.size()) > 0) {
    }
    close(fd);
}

// With `examine` set, the results of lstat() and getxattr() are discarded, as just their cost
// matters. Nothing is filtered, so the count takes in "." and ".." and the index too.
size_t PlainList(const std::string& drawer, bool examine) {
    size_t count = 0;
    DIR* dir = opendir(drawer.c_str());
    while (dirent* entry = readdir(dir)) {
        if (examine) {
            std::string path = drawer + "/" + entry->d_name;
            struct stat info;
            char comment[80];
            lstat(path.c_str(), &info);
            getxattr(path.c_str(), "user.xdg.comment", comment, sizeof comment);
        }
        count++;
    }
    closedir(dir);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = bench::FolderArgument(argc, argv, "/tmp");
    int jobs = argc > 1 ? std::atoi(argv[1]) : 10000;
    int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    std::string root = bench::MakeBenchFolder(folder, "spoolsteward-bench");
    if (root.empty()) return 1;
    if (!bench::BootProgramInSpoolDrawer(root)) return 1;
    std::string drawer = root + "/T/spool";

    // The spool files, each with its comment.
    for (int i = 0; i < jobs; ++i) {
        char name[SPOOL_NAME_SIZE];
        // The name has no path, so the file lands in the program's current directory, which the
        // boot above has to have set to the spool drawer.
        FormatText(name, SPOOL_NAME_FORMAT, static_cast<LONG>(i), "benchmark");
        BPTR file = IDOS->Open(name, MODE_NEWFILE);
        IDOS->Write(file, "0123456789abcdef", 16);
        IDOS->Close(file);
        IDOS->SetComment(name, "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    }
    // The list and its marker must exist before ReadIndex adds jobs. This first call leaves an
    // index behind for the timed runs to read.
    InitJobList();
    CreateMarker();
    ReadIndex();  // the scan, then the first save
    std::printf("%zu jobs, index %ju bytes\n", CountJobs(),
                static_cast<uintmax_t>(std::filesystem::file_size(drawer + "/.index")));

    std::vector<double> readIndex, plainRead, scan, list, listExamine, save;
    size_t restored = 0, scanned = 0;
    for (int run = 0; run < runs; ++run) {
        // Without a fresh list the jobs would be added to those left by the run before.
        NewJobList();
        readIndex.push_back(Time([] { ReadIndex(); }));
        restored = CountJobs();
        plainRead.push_back(Time([&] { PlainRead(drawer + "/.index"); }));
        // Has to follow ReadIndex while the restored jobs are still listed: after NewJobList it
        // would save an empty queue, and the next run would restore nothing.
        save.push_back(Time([] { SaveIndex(); }));
        // Emptied again so that the scan builds the whole queue itself, as ReadIndex did.
        NewJobList();
        scan.push_back(Time([] { ScanSpoolDrawer(); }));
        scanned = CountJobs();
        list.push_back(Time([&] { PlainList(drawer, false); }));
        listExamine.push_back(Time([&] { PlainList(drawer, true); }));
    }
    // Medians are in seconds and printed in milliseconds: 0.0125 s shows as 12.50. The job counts
    // come from the last run.
    std::printf("ReadIndex          %8.2f ms (%zu jobs)\n", Median(readIndex) * 1e3, restored);
    std::printf("  plain read()     %8.2f ms   ratio %.1f\n", Median(plainRead) * 1e3,
                Median(readIndex) / Median(plainRead));
    std::printf("SaveIndex          %8.2f ms\n", Median(save) * 1e3);
    std::printf("ScanSpoolDrawer    %8.2f ms (%zu jobs)\n", Median(scan) * 1e3, scanned);
    std::printf("  readdir()        %8.2f ms   ratio %.1f\n", Median(list) * 1e3, Median(scan) / Median(list));
    std::printf("  readdir()+lstat()+getxattr() %8.2f ms   ratio %.1f\n", Median(listExamine) * 1e3,
                Median(scan) / Median(listExamine));
    // Below 1, restoring from the index is quicker than scanning the drawer.
    std::printf("ReadIndex / ScanSpoolDrawer    ratio %.2f\n", Median(readIndex) / Median(scan));

    NewJobList();
    InitJobList();
    bench::ShutDownProgramInSpoolDrawer();
    // Comes after the shutdown, as the running program has its drawer below this folder.
    std::filesystem::remove_all(root);
    return 0;
}
