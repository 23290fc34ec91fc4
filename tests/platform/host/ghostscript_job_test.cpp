// Ghostscript within its limits: a page becomes PostScript level 2; a
// file that loops is killed at its real-time limit or at its CPU limit,
// one that eats memory fails at its memory limit, a broken one fails with
// ghostscript's words, and a stop ends a run at once: each within a few
// seconds, bounded by the short limits the cases set.
#include "host/ghostscript_job.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

const char* const page = "%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Page) show showpage\n";

class GhostscriptJob : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(bridge::ghostscriptProgram)) GTEST_SKIP() << "gs is not installed";
    }
    void TearDown() override {
        for (FILE* file : files_) fclose(file);
    }

    // A file of `data` without a name, read from its start.
    int File(const std::string& data = "") {
        FILE* file = tmpfile();
        files_.push_back(file);
        fwrite(data.data(), 1, data.size(), file);
        fflush(file);
        rewind(file);
        return fileno(file);
    }
    static std::string Contents(int fd) {
        std::string data;
        char buffer[4096];
        for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(data.size()))) > 0;)
            data.append(buffer, static_cast<size_t>(n));
        return data;
    }

    std::vector<FILE*> files_;
};

TEST_F(GhostscriptJob, APageBecomesPostScriptOfLevelTwo) {
    int out = File();
    EXPECT_EQ(bridge::RunGhostscript(File(page), out, "ps2write", {"-dLanguageLevel=2"}, {}, -1), "");
    std::string printed = Contents(out);
    EXPECT_EQ(printed.rfind("%!PS-Adobe-3.0\n", 0), 0u) << printed.substr(0, 40);
    EXPECT_NE(printed.find("%%LanguageLevel: 2"), std::string::npos);
    EXPECT_NE(printed.find("%%Pages: 1"), std::string::npos);
}

TEST_F(GhostscriptJob, AHostileOrBrokenFileFailsWithinItsLimits) {
    struct Case {
        const char* name;
        std::string document;
        bridge::GhostscriptLimits limits;
        const char* why;
    };
    const Case cases[] = {
        {"a loop",
         "%!PS\n{} loop\n",
         {2, 60, UQUAD(1) << 30, UQUAD(1) << 30},
         "ghostscript took longer than 2 seconds"},
        {"a loop on the CPU",
         "%!PS\n{} loop\n",
         {60, 1, UQUAD(1) << 30, UQUAD(1) << 30},
         "ghostscript took more than 1 seconds of CPU time"},
        {"memory",
         "%!PS\n[ { 10000000 string } loop ]\n",
         {60, 60, UQUAD(256) << 20, UQUAD(1) << 30},
         "ghostscript ran out of its 256 MiB of memory"},
        {"pages without end",
         "%!PS\n{ 72 72 moveto (x) show showpage } loop\n",
         {60, 60, UQUAD(1) << 30, 1 << 20},
         "ghostscript's output grew past 1 MiB"},
        {"a syntax error", "%!PS\n(unclosed\n", {}, "ghostscript failed: Error: /syntaxerror"},
        {"a broken PDF", "%PDF-1.4\nnothing of a PDF\n", {}, "ghostscript found no pages in it: Error: Couldn't"},
    };
    for (const Case& c : cases) {
        auto start = std::chrono::steady_clock::now();
        std::string why = bridge::RunGhostscript(File(c.document), File(), "ps2write", {}, c.limits, -1);
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.name << ": " << why;
        EXPECT_LT(seconds.count(), 15) << c.name;
    }
}

TEST_F(GhostscriptJob, AStopEndsTheRun) {
    int stop = eventfd(0, EFD_CLOEXEC);
    std::thread raise([stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the run is under way by then, or not begun
        uint64_t one = 1;
        (void)!write(stop, &one, sizeof one);
    });
    EXPECT_EQ(bridge::RunGhostscript(File("%!PS\n{} loop\n"), File(), "ps2write", {}, {}, stop),
              "the machine shut down before the document was converted");
    raise.join();
    close(stop);
}

}  // namespace
