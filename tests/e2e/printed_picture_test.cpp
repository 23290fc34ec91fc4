// A PNG picture printed through the real binaries, headless, with the
// printer preferences on the PostScript driver and the interception on:
// chosen with Jobs/"Print ..." in the file requester, its printout comes
// back as a spool job named after the file, which prints to the file sink
// of parallel.device unit 0 as PostScript that ghostscript renders as the
// picture. The same file dropped on the window prints the same page.
#include <gtest/gtest.h>

#include "platform/datatypes/picture_files.h"
#include "support/ghostscript_page.h"
#include "support/host_file.h"
#include "support/spoolctl_session.h"

namespace {

class PrintedPicture : public SpoolctlSession {
protected:
    void SetUp() override {
        SpoolctlSession::SetUp();
        // 72 dots an inch: A4 less its margins is 559 dots wide.
        StoreHostFile(machine_ / "Env" / "Sys" / "printer.prefs", "type postscript\nshade colour\ndensity 1\n");
        std::vector<uint8_t> pens;
        for (ULONG y = 0; y < kPictureHeight; ++y) {
            for (ULONG x = 0; x < kPictureWidth; ++x) pens.push_back(PicturePen(x, y));
        }
        std::vector<Rgb> colours;
        for (int pen = 0; pen < 256; ++pen) {
            auto colour = PenColour(UBYTE(pen));
            colours.push_back({colour[0], colour[1], colour[2]});
        }
        StoreHostFile(picture_, PalettePng(int(kPictureWidth), int(kPictureHeight), pens, colours));
        ASSERT_FALSE(HostFileContents(picture_).empty());
    }

    // Waits for the picture's printout, captured as the held spool job of
    // the file's name, and lets it print: the PostScript, as the sink got it.
    std::string PrintCaptured(ProgramProcess& program) {
        std::filesystem::path spooled = drawer_ / "sw000picture.png";
        size_t before = Printed().size();
        EXPECT_TRUE(program.WaitFor([&] { return Complete(HostFileContents(spooled)); })) << program.Errors();
        std::string postscript = HostFileContents(spooled);
        EXPECT_EQ(Printed(before), "");  // held by PAUSED
        // The job, selected as it came, made active by its cycle gadget.
        EXPECT_TRUE(Activate(program) && Shows(program, "cycle active=0 Paused") && Key("Return"));
        EXPECT_TRUE(program.WaitFor([&] { return !std::filesystem::exists(spooled) && Printed(before) == postscript; }))
            << program.Errors();
        return postscript;
    }
    // The picture on the first page of the PostScript `printed`.
    RgbImage Rendered(const std::string& printed) {
        std::filesystem::path in = root_ / "printed.ps", out = root_ / "printed.ppm";
        StoreHostFile(in, printed);
        EXPECT_TRUE(Ghostscript(in, "ppmraw", 72, out)) << "ghostscript is not installed or failed";
        return Marked(ReadPpm(out));
    }
    // The sink's bytes from `from` on.
    std::string Printed(size_t from = 0) const {
        std::string all = HostFileContents(machine_ / "Output" / "parallel0");
        return all.size() > from ? all.substr(from) : "";
    }
    static bool Complete(const std::string& postscript) {
        return postscript.rfind("%!PS-Adobe-3.0\n", 0) == 0 && postscript.size() > 6 &&
               postscript.compare(postscript.size() - 6, 6, "%%EOF\n") == 0;
    }

    const std::filesystem::path files_ = root_ / "pictures";
    const std::filesystem::path picture_ = files_ / "picture.png";
    const std::vector<std::string> args_ = {"CX_POPUP=YES", "PAUSED=YES", "WX=0", "WY=20",
                                            "SPOOLDRAWER=" + drawer_.string()};
};

TEST_F(PrintedPicture, ChosenWithPrintOrDroppedOnTheWindowItPrintsAsThePicture) {
    ProgramProcess program(machine_);
    ASSERT_TRUE(program.Start(args_));
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine_); })) << program.Errors();
    ASSERT_TRUE(Shows(program, "listview entries=1 selected=0")) << Gadgets();

    ASSERT_TRUE(Menu("Jobs", "Print ..."));
    ASSERT_TRUE(program.WaitFor([&] {
        return Spoolctl({"filerequester", "answer", files_.string(), "picture.png"}).code == 0;
    }));
    std::string chosen = PrintCaptured(program);
    RgbImage page = Rendered(chosen);
    EXPECT_NEAR(double(page.width), 559, 1);
    EXPECT_NEAR(double(page.height), 373, 1);  // in the picture's proportions
    EXPECT_LE(LargestBlockDifference(page, SourcePicture(), 4), kContinuousTolerance);

    // Onto the job list, in the window at WX=0 WY=20.
    ASSERT_EQ(Spoolctl({"workbench", "drop", "100", "80", picture_.string()}).code, 0);
    EXPECT_EQ(PrintCaptured(program), chosen);

    ASSERT_TRUE(program.WaitFor([&] { return Menu("Project", "Quit"); }));
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
}

}  // namespace
