// Print jobs that are converted, in a booted machine with a bridge: by
// the printer type of the printer preferences each document reaches the
// printer as its language (PostScript level 2, PCL, ESC/P 2, Latin-1
// text, a picture printed by the driver), passes unchanged, or is refused
// with the reason and nothing printed; from a file or through a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "host/bridge.h"
#include "host/bridge_print.h"
#include "host/ghostscript_job.h"
#include "platform/host.h"
#include "support/booted_platform.h"
#include "support/ghostscript_page.h"

namespace {

const char* const page = "%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Page) show showpage\n";

struct JobEnd {
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    std::string error;
};

void Ended(void* context, UQUAD, const std::string& error) {
    auto* end = static_cast<JobEnd*>(context);
    std::lock_guard<std::mutex> guard(end->mutex);
    end->ended = true;
    end->error = error;
    end->changed.notify_all();
}

class DocumentConversion : public BootedPlatform {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(bridge::ghostscriptProgram)) GTEST_SKIP() << "gs is not installed";
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bridge::StartBridge());
        HostProgramReady();
        WriteContents("page.ps", page);
        ASSERT_TRUE(Ghostscript(root_ + "/page.ps", "pdfwrite", 72, root_ + "/page.pdf"));
        ASSERT_TRUE(Ghostscript(root_ + "/page.ps", "png16m", 10, root_ + "/page.png"));
        ASSERT_TRUE(Ghostscript(root_ + "/page.ps", "pwgraster", 20, root_ + "/page.pwg"));
    }
    void TearDown() override {
        if (booted_) bridge::StopBridge();
        BootedPlatform::TearDown();
    }

    // Prints `data` as a converted job on a printer of `type`, from a
    // file or through a pipe; what it printed, and in *error why not.
    std::string Print(const std::string& type, const std::string& data, bool raw, bool pipe,
                      std::optional<bridge::DocumentFormat> declared, std::string* error) {
        WriteContents("Env/Sys/printer.prefs", "type " + type + "\n");
        size_t before = Contents("Output/parallel0").size();
        int fds[2] = {-1, -1};
        std::thread writer;
        if (pipe) {
            EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            writer = std::thread([&] {
                (void)!write(fds[1], data.data(), data.size());
                close(fds[1]);
            });
        } else {
            WriteContents("document", data);
            fds[0] = open((root_ + "/document").c_str(), O_RDONLY | O_CLOEXEC);
        }
        JobEnd end;
        bridge::PrintJob job;
        job.dataFd = fds[0];
        job.name = "convert";
        job.raw = raw;
        job.convert = true;
        job.format = declared;
        job.ended = &Ended;
        job.context = &end;
        EXPECT_TRUE(bridge::StartPrintJob(job));
        {
            std::unique_lock<std::mutex> lock(end.mutex);
            end.changed.wait(lock, [&end] { return end.ended; });
        }
        if (writer.joinable()) writer.join();
        *error = end.error;
        return Contents("Output/parallel0").substr(before);
    }
};

TEST_F(DocumentConversion, EachDocumentReachesThePrinterAsItsLanguageOrIsRefused) {
    std::string pdf = Contents("page.pdf"), png = Contents("page.png"), pwg = Contents("page.pwg");
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    ASSERT_EQ(png.rfind("\x89PNG", 0), 0u);
    const std::string utf8 = "Gr\xc3\xbc\xc3\237e \xe2\x86\x92 20 \xe2\x82\xac\n", latin1 = "Gr\xfc\337e ? 20 EUR\n";
    const std::string pcl = "\033E\x1b&l0OPCL text\033E";
    struct Case {
        const char* type;
        std::string data;
        bool raw, pipe;
        std::string begins;   // what the printed data begins with; empty: nothing printed
        std::string holds;    // what else it holds
        std::string refusal;  // the job's error
        std::optional<bridge::DocumentFormat> declared = std::nullopt;  // none: typed by content
    };
    const Case cases[] = {
        {"postscript", pdf, true, false, "%!PS-Adobe-3.0\n", "%%LanguageLevel: 2", ""},
        {"postscript", pdf, false, true, "%!PS-Adobe-3.0\n", "%%Pages: 1", ""},
        {"pcl", pdf, true, false, "\033E\x1b&l", "\x1b*b", ""},
        {"pcl", page, true, false, "\033E\x1b&l", "\x1b*b", ""},
        {"escp2", page, true, true, "\x1b@\x1b(G", "\x1b(i", ""},
        {"postscript", page, true, false, page, "", ""},
        {"postscript", page, false, false, page, "", ""},  // not typeset as text
        {"generic", page, true, false, page, "", ""},
        {"pcl", pcl, true, false, pcl, "", ""},
        {"generic", utf8, true, false, latin1, "", ""},
        {"generic", utf8, false, true, latin1, "", ""},
        // The Euro is a glyph of the PostScript fonts (the encoding's 128).
        {"postscript", utf8, true, false, "%!PS-Adobe", "(Gr\\374\\337e ? 20 \\200)S", ""},
        {"postscript", png, true, false, "%!PS-Adobe", "image", ""},
        {"generic", pdf, true, false, "", "",
         "PDF cannot be printed on the generic printer of the printer preferences"},
        {"postscript", pcl, true, false, "", "",
         "PCL cannot be printed on the PostScript printer of the printer preferences"},
        {"generic", png, true, false, "", "",
         "PNG cannot be printed on the generic printer of the printer preferences"},
        {"postscript", "%PDF-1.4\nnothing of a PDF\n", true, false, "", "", "ghostscript found no pages in it"},
        // A format the client declared wins over the first bytes.
        {"postscript", page, true, false, "%!PS-Adobe", "\\(Page\\) show showpage)S", "", bridge::DOC_UTF8_TEXT},
        {"generic", page, true, false, "", "", "JPEG cannot be printed", bridge::DOC_JPEG},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string printed = Print(c.type, c.data, c.raw, c.pipe, c.declared, &error);
        std::string what =
            std::string(c.type) + (c.raw ? " raw" : "") + (c.pipe ? " pipe" : "") + ": " + c.data.substr(0, 12);
        EXPECT_EQ(error.rfind(c.refusal, 0), 0u) << what << ": " << error;
        EXPECT_EQ(error.empty(), c.refusal.empty()) << what << ": " << error;
        EXPECT_EQ(printed.rfind(c.begins, 0), 0u) << what << ": " << printed.substr(0, 40);
        if (c.begins.empty()) {
            EXPECT_EQ(printed, "") << what;
        }
        EXPECT_NE(printed.find(c.holds), std::string::npos) << what << ": " << printed;
    }
}

}  // namespace
