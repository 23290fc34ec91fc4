// A 20-page PDF printed on a PostScript printer, as "spoolctl print" of it
// runs: the bridge's print job types it, reads the printer preferences,
// has ghostscript (within its limits) make PostScript level 2 of it and
// writes that through printer.device to the file sink; against
// ghostscript's ps2write on the same file, run straight (target: at most
// 1.2 times its time). The PDF is made here by pdfwrite: pages of text
// and a grey band each.
//
//   bench_document_conversion [runs]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bridge_print_timing.h"
#include "platform/host.h"

extern char** environ;

namespace {

const char* const gs = "/usr/bin/gs";

// Runs ghostscript with `args`, without a shell; TRUE when it succeeded.
bool Ghostscript(std::vector<std::string> args) {
    args.insert(args.begin(), {gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    int status = 0;
    return posix_spawn(&pid, gs, nullptr, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MakePdf(const std::string& dir, int pages) {
    std::ofstream ps(dir + "/pages.ps");
    ps << "%!PS\n/Times-Roman findfont 11 scalefont setfont\n";
    for (int page = 1; page <= pages; ++page) {
        for (int line = 0; line < 55; ++line) {
            ps << "72 " << 760 - line * 12 << " moveto (Page " << page << ", line " << line
               << ": the quick brown fox jumps over the lazy dog, 0123456789.) show\n";
        }
        ps << "0.8 setgray 72 60 450 20 rectfill 0 setgray showpage\n";
    }
    ps.close();
    return Ghostscript({"-sDEVICE=pdfwrite", "-sOutputFile=" + dir + "/doc.pdf", dir + "/pages.ps"});
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::string root = std::filesystem::current_path() / "bench-conversion-root";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/Env/Sys");
    std::ofstream(root + "/Env/Sys/printer.prefs") << "type postscript\n";
    if (!MakePdf(root, 20)) {
        fprintf(stderr, "bench_document_conversion: cannot make the PDF\n");
        return 1;
    }
    PlatformConfig config;
    config.root = root.c_str();
    if (!BootPlatform(config)) return 1;
    HostProgramReady();  // no program here: the bridge's prints go straight to printer.device
    std::string pdf = root + "/doc.pdf", sink = root + "/Output/parallel0";
    std::vector<double> straight, converted;
    for (int run = 0; run < runs; ++run) {
        bool made = false;
        straight.push_back(bench::Time([&] {
            made = Ghostscript({"-sDEVICE=ps2write", "-sOutputFile=" + root + "/straight.ps", pdf});
        }));
        unlink(sink.c_str());  // the file sink appends
        converted.push_back(bench::BridgePrint(pdf, true));
        if (!made || converted.back() < 0) {
            fprintf(stderr, "bench_document_conversion: a conversion failed\n");
            return 1;
        }
    }
    double base = bench::Median(straight), ours = bench::Median(converted);
    printf("20-page PDF (%ld KiB), median of %d runs\n", long(std::filesystem::file_size(pdf) / 1024), runs);
    printf("gs -sDEVICE=ps2write          %8.3f s  %8ld KiB\n", base,
           long(std::filesystem::file_size(root + "/straight.ps") / 1024));
    printf("print, converted (to the sink) %7.3f s  %8ld KiB\n", ours, long(std::filesystem::file_size(sink) / 1024));
    printf("converted / straight          %8.2f\n", ours / base);
    ShutdownPlatform();
    std::filesystem::remove_all(root);
    return 0;
}
