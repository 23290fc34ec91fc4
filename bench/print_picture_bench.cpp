// Printing a 24-megapixel photograph through datatypes and the PostScript
// driver, from QueueFiles to the last byte of the captured spool job,
// against ImageMagick's convert making PostScript of the same file with
// the same samples: the picture sampled as the driver sends it (the
// nearest pixel, as printer.device samples), at the same printed size,
// level 2, in colour. Debian's ImageMagick policy forbids its PS2 writer,
// so convert writes EPS2: the same level 2 image code, the picture's own
// box for a page. Each side's time, output size and whole-process peak
// resident memory, and their ratios (targets: time at most 0.5, output
// of a PNG at most 1.0 and of a JPEG at most 1.2, memory at most 0.2).
// Also the peak growth of our resident memory during the print against
// the picture's own size in true colour. convert gets room to keep the
// picture in memory (Debian's limits would put it on disk) and its own
// number of threads.
//
//   bench_print_picture [--folder DIR] [density 1 to 7] [runs] [width] [height] [png|jpeg] [text|binary]
//
// The last names the printer's channel: 7-bit text (ASCII85, the
// default) or 8-bit clean (binary data, as ImageMagick's EPS has).
//
// The photograph is made here, once: soft colour fields with a sun, hills
// and a sensor's noise, so that it compresses as a photograph's PNG or
// JPEG does.
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "capture/capture.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "core/timer_service.h"
#include "jobs/job.h"
#include "platform/host.h"
#include "platform/wbarg.h"
#include "printing/datatypes_print.h"
#include "printing/job_files.h"
#include "program/program.h"
#include "program_support.h"

namespace {

namespace fs = std::filesystem;

UBYTE Clamp(double value) {
    return UBYTE(value < 0 ? 0 : value > 255 ? 255 : value);
}

// The photograph as a JPEG of quality 90; FALSE when it cannot be written.
bool WriteJpeg(const fs::path& path, ULONG width, ULONG height, std::vector<UBYTE>& rgb) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        JSAMPROW row = &rgb[size_t(info.next_scanline) * width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// The photograph as a PNG of 24 bits a pixel, or a JPEG; FALSE when it
// cannot be written.
bool MakePhotograph(const fs::path& path, ULONG width, ULONG height, bool jpeg) {
    std::vector<UBYTE> rgb(size_t(width) * height * 3);
    uint32_t noise = 2463534242u;
    for (ULONG y = 0; y < height; ++y) {
        double v = double(y) / height;
        for (ULONG x = 0; x < width; ++x) {
            double u = double(x) / width;
            double hill = 0.62 + 0.08 * std::sin(u * 7.0) + 0.04 * std::sin(u * 23.0 + 1.3);
            double sun = std::hypot(u - 0.7, (v - 0.25) * 0.66);
            double r, g, b;
            if (v < hill) {  // the sky, lighter towards the horizon, and the sun
                r = 70 + 120 * v, g = 110 + 100 * v, b = 200 + 40 * v;
                if (sun < 0.06) r = 255, g = 240, b = 190;
            } else {  // fields
                double field = std::sin(u * 40.0 + v * 9.0) * 0.5 + 0.5;
                r = 60 + 70 * field, g = 110 + 60 * (1 - v) + 30 * field, b = 40 + 20 * field;
            }
            UBYTE* pixel = &rgb[(size_t(y) * width + x) * 3];
            const double channels[3] = {r, g, b};
            for (int c = 0; c < 3; ++c) {  // each channel's own grain
                noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                pixel[c] = Clamp(channels[c] + int(noise % 13) - 6);
            }
        }
    }
    if (jpeg) return WriteJpeg(path, width, height, rgb);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// The picture in the PostScript: its dots (/Width, /Height) and their
// resolution, from its width in points (the number after "translate").
struct PrintedPicture {
    ULONG width = 0;
    ULONG height = 0;
    long dpi = 0;
};

bool ReadPrinted(const std::string& postscript, PrintedPicture* picture) {
    size_t across = postscript.find("/Width "), down = postscript.find("/Height "),
           points = postscript.find("translate ");
    if (across == std::string::npos || down == std::string::npos || points == std::string::npos) return false;
    picture->width = ULONG(std::strtoul(postscript.c_str() + across + 7, nullptr, 10));
    picture->height = ULONG(std::strtoul(postscript.c_str() + down + 8, nullptr, 10));
    double widthPoints = std::strtod(postscript.c_str() + points + 10, nullptr);
    if (picture->width == 0 || picture->height == 0 || widthPoints <= 0) return false;
    picture->dpi = std::lround(picture->width * 72.0 / widthPoints);
    return true;
}

// The head of a file, enough for its header.
std::string Head(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    return head;
}

// TRUE when `convert` is ImageMagick's.
bool HaveImageMagick() {
    FILE* version = popen("convert -version 2>/dev/null", "r");
    if (!version) return false;
    char line[256] = "";
    bool found = std::fgets(line, sizeof line, version) && std::strstr(line, "Version: ImageMagick");
    pclose(version);
    return found;
}

// A run of convert on `args`; its seconds and peak resident memory, or -1.
double Convert(const std::vector<std::string>& args, const fs::path& policy, long* peakKiB) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    auto start = bench::Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("MAGICK_CONFIGURE_PATH", policy.c_str(), 1);
        execvp("convert", argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    double seconds = bench::Since(start);
    *peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

struct PrintRun {
    double seconds = -1;
    long grownKiB = 0;  // the peak above `idleKiB`
    long peakKiB = 0;   // the whole process's
};

// QueueFiles of the photograph, and the main loop until its print has
// ended and the captured spool job has all its bytes. `idleKiB`: the
// resident memory of the idle machine before the first print, since the
// heap may keep what an earlier print freed.
PrintRun Print(BPTR folder, CONST_STRPTR name, const char* spooled, long idleKiB) {
    PrintRun run;
    bench::ResetPeakResident();
    WBArg arg = {folder, const_cast<STRPTR>(name)};
    auto start = bench::Clock::now();
    QueueFiles(&arg, 1);
    for (;;) {
        Job* job = FindJob(spooled);
        if (!datatypeJob && job && job->size > 0) break;
        if (!datatypeJob && !job) return run;  // the print failed
        ServeMainLoopRound(IExec->Wait(spoolSignal | timerSignal | datatypeSignal));
    }
    run.seconds = bench::Since(start);
    run.peakKiB = bench::PeakResidentKiB();
    run.grownKiB = run.peakKiB - idleKiB;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    std::string benchFolder = bench::FolderArgument(argc, argv, "/tmp");
    int density = argc > 1 ? std::atoi(argv[1]) : 7;
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    ULONG width = argc > 3 ? ULONG(std::atol(argv[3])) : 6000;
    ULONG height = argc > 4 ? ULONG(std::atol(argv[4])) : 4000;
    bool jpeg = argc > 5 && std::strcmp(argv[5], "jpeg") == 0;
    bool binary = argc > 6 && std::strcmp(argv[6], "binary") == 0;
    if (density < 1 || density > 7) return 2;
    fs::path root = bench::MakeBenchFolder(benchFolder, "spoolsteward-bench");
    if (root.empty()) return 1;
    fs::path photos = root / "Photos";
    fs::create_directories(photos);
    const std::string name = jpeg ? "photo.jpg" : "photo.png";
    fs::path photo = photos / name;
    std::printf("making a photograph of %lu x %lu ...\n", (unsigned long)width, (unsigned long)height);
    if (!MakePhotograph(photo, width, height, jpeg)) return 1;
    double pictureMiB = double(width) * height * 3 / (1 << 20);
    std::printf("%s: %.1f MiB of %s, %.1f MiB in memory at 24 bits a pixel\n", name.c_str(),
                double(fs::file_size(photo)) / (1 << 20), jpeg ? "JPEG" : "PNG", pictureMiB);
    {
        std::ofstream prefs((fs::create_directories(root / "Env" / "Sys"), root / "Env" / "Sys" / "printer.prefs"));
        prefs << "type postscript\nshade colour\ndensity " << density << "\nchannel " << (binary ? "binary" : "text")
              << "\n";
    }

    if (!bench::BootHeadless(root) || !OpenLibraries() || !CreateMemoryPool()) return 1;
    fs::path drawer = root / "spool";
    BPTR previous = 0;
    BPTR lock = bench::EnterSpoolDrawer(drawer, &previous);
    settings[OPT_PATCH] = 1;
    settings[OPT_PAUSED] = 1;
    settings[OPT_CHKSTATE] = 0;
    if (!StartCapture() || !OpenTimer()) return 1;
    BPTR folder = IDOS->Lock(photos.c_str(), SHARED_LOCK);
    bench::EmptyQueue(drawer);

    const std::string spooledName = "sw000" + name;
    const char* spooled = spooledName.c_str();
    bool imageMagick = HaveImageMagick();
    if (!imageMagick) std::printf("convert is not ImageMagick's or missing: the print alone is measured\n");
    fs::path policy = root / "magick";
    fs::create_directories(policy);
    std::ofstream(policy / "policy.xml")
        << "<policymap>\n <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
           " <policy domain=\"resource\" name=\"map\" value=\"16GiB\"/>\n</policymap>\n";
    long idleKiB = bench::ResidentKiB();
    for (int n = 0; n < runs; ++n) {
        PrintRun print = Print(folder, name.c_str(), spooled, idleKiB);
        if (print.seconds < 0) {
            std::fprintf(stderr, "bench_print_picture: the print failed\n");
            return 1;
        }
        fs::path output = drawer / spooled;
        PrintedPicture printed;
        if (!ReadPrinted(Head(output), &printed)) return 1;
        double outputMiB = double(fs::file_size(output)) / (1 << 20);
        std::printf(
            "run %d: print %.3f s, %lu x %lu samples at %ld dpi, %.1f MiB of PostScript, peak resident %.1f MiB; "
            "growth %.1f MiB = %.2f x the picture at 24 bits a pixel\n",
            n + 1, print.seconds, (unsigned long)printed.width, (unsigned long)printed.height, printed.dpi, outputMiB,
            print.peakKiB / 1024.0, print.grownKiB / 1024.0, print.grownKiB / 1024.0 / pictureMiB);
        bench::EmptyQueue(drawer);
        if (!imageMagick) continue;
        std::string dots = std::to_string(printed.width) + "x" + std::to_string(printed.height) + "!";
        long peakKiB = 0;
        fs::path converted = root / "converted.eps";
        double convert = Convert({"convert", photo.string(), "-sample", dots, "-units", "PixelsPerInch", "-density",
                                  std::to_string(printed.dpi), "eps2:" + converted.string()},
                                 policy, &peakKiB);
        if (convert < 0) {
            std::fprintf(stderr, "bench_print_picture: convert failed\n");
            return 1;
        }
        double convertedMiB = double(fs::file_size(converted)) / (1 << 20);
        fs::remove(converted);
        std::printf(
            "run %d: convert %.3f s, %.1f MiB of PostScript, peak resident %.1f MiB; print / convert: time %.2f x "
            "(target at most 0.5), output %.2f x (target at most %.1f), peak memory %.2f x (target at most 0.2)\n",
            n + 1, convert, convertedMiB, peakKiB / 1024.0, print.seconds / convert, outputMiB / convertedMiB,
            jpeg ? 1.2 : 1.0, double(print.peakKiB) / peakKiB);
    }

    IDOS->UnLock(folder);
    CloseTimer();
    StopCapture();
    bench::LeaveSpoolDrawer(lock, previous);
    CloseLibraries();
    bool down = ShutdownPlatform();
    fs::remove_all(root);
    return down ? 0 : 1;
}
