// Save as of a large job: CopyFile (the copy under Save as) of a spool
// file against /bin/cp of the same file to the same place, once on the
// spool drawer's own file system and once onto a tmpfs. Targets: at most
// 1.3 times cp's time in both.
//
// Each copy starts from the same page cache: the source cached and nothing
// left to write back. A copy that starts while the last one's gigabyte is
// still dirty is throttled by the kernel, whichever of the two it is; the
// two also take turns at going first.
//
//   bench_save_as [--folder DIR] [MiB] [runs] [tmpfs drawer]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "platform/host.h"
#include "printing/copy_file.h"
#include "program/program.h"
#include "program_support.h"

namespace {

namespace fs = std::filesystem;

// Writes back what is dirty on the file system of `path`.
void Settle(const fs::path& path) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    syncfs(fd);
    close(fd);
}

double Save(const fs::path& to) {
    double seconds = bench::Time([&] {
        if (CopyFile("sw000big", to.c_str()) != 0) std::printf("CopyFile failed\n");
    });
    fs::remove(to);
    return seconds;
}

void Compare(const char* where, const fs::path& source, const fs::path& drawer, long mib, int runs) {
    std::vector<double> saves, cps;
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            Settle(source.parent_path());
            if ((run + turn) % 2 == 0) {
                saves.push_back(Save(drawer / "saved"));
            } else {
                cps.push_back(bench::Cp(source, drawer / "copied"));
            }
        }
    }
    double save = bench::Median(saves), cp = bench::Median(cps);
    std::printf("%s: Save as %8.3f s  %8.1f MiB/s\n", where, save, mib / save);
    std::printf("%s: cp      %8.3f s  %8.1f MiB/s\n", where, cp, mib / cp);
    std::printf("%s: Save as / cp %.2f x  (target at most 1.3)\n", where, save / cp);
    std::printf("%s: runs (Save as, cp):", where);
    for (int run = 0; run < runs; ++run) std::printf(" %.3f %.3f", saves[run], cps[run]);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = bench::FolderArgument(argc, argv, "/tmp");
    long mib = argc > 1 ? std::atol(argv[1]) : 1024;
    int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    std::string tmpfsBase = argc > 3 ? argv[3] : "/dev/shm";
    std::string root = bench::MakeBenchFolder(folder, "spoolsteward-bench");
    if (root.empty()) return 1;
    std::string tmpfsName = bench::MakeBenchFolder(tmpfsBase, "spoolsteward-bench");
    bool haveTmpfs = !tmpfsName.empty();

    if (!bench::BootProgramInSpoolDrawer(root)) return 1;
    fs::path drawer = fs::path(root) / "T" / "spool";
    fs::path source = drawer / "sw000big";
    if (!bench::MakeFile(source.string(), mib)) return 1;
    std::printf("a job of %ld MiB\n", mib);

    Compare("same file system", source, drawer, mib, runs);
    if (haveTmpfs) {
        Compare("onto a tmpfs", source, tmpfsName, mib, runs);
        fs::remove_all(tmpfsName);
    }

    bench::ShutDownProgramInSpoolDrawer();
    fs::remove_all(root);
    return 0;
}
