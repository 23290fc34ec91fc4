// Pictures through the PCL and ESC/P 2 drivers, read back from their
// raster graphics: the size the request and the density ask for, the
// picture the right way round in every shade and dithering, and the
// refusals of PRD_DUMPRPORT.
#include <string>

#include "printer_output.h"
#include "raster_readers.h"

namespace {

class RasterOutput : public PrinterOutput {
protected:
    Raster Print(const std::string& preferences, LONG columns = 96, LONG rows = 0, UWORD special = 0) {
        Preferences(preferences);
        std::string printed = PrintPicture(columns, rows, special);
        WriteContents("Output/parallel0", "");
        return preferences.find("pcl") != std::string::npos ? ReadPcl(printed) : ReadEscp2(printed);
    }
};

// Tolerance: over blocks of 8 × 8 source pixels, each channel's mean
// within 40 of the source's (of 255). Dots of dithering average out that
// closely; a picture mirrored or turned differs by more than 100 in red
// or green, one with red and blue swapped by more than 150 in a corner.
const int kDitheredTolerance = 40;

struct ShadeCase {
    const char* preferences;
    bool colour;
};
const ShadeCase kShades[] = {
    {"type pcl\nshade colour\ndither ordered\n", true},   {"type pcl\nshade grey\ndither halftone\n", false},
    {"type pcl\nshade colour\ndither diffusion\n", true}, {"type escp2\nshade colour\ndither diffusion\n", true},
    {"type escp2\nshade grey\ndither ordered\n", false},  {"type escp2\nshade colour\ndither halftone\n", true},
};

TEST_F(RasterOutput, ThePrintedDotsShowTheSourcePictureInEachShadeAndDithering) {
    for (const ShadeCase& shade : kShades) {
        SCOPED_TRACE(shade.preferences);
        Raster raster = Print(shade.preferences);
        ASSERT_EQ(raster.width, 96u);
        ASSERT_EQ(raster.rows.size(), 64u);
        EXPECT_EQ(raster.planes, shade.colour ? 3 : 1);
        RgbImage source = shade.colour ? SourcePicture() : Grey(SourcePicture());
        EXPECT_LE(LargestBlockDifference(raster.Picture(), source, 8), kDitheredTolerance);
    }
}

// A smooth gradient of true colour, dithered from its own colours: over
// blocks of 8 × 8 dots the printed tone follows the source closely, with
// no steps of a reduced palette (a cube of six levels a channel misses by
// up to 25).
TEST_F(RasterOutput, ATrueColourGradientShowsNoBandsBeyondTheDither) {
    UseTrueColour(GradientPicture(192, 128));
    for (const ShadeCase& shade : kShades) {
        SCOPED_TRACE(shade.preferences);
        Raster raster = Print(shade.preferences, 192);
        ASSERT_EQ(raster.width, 192u);
        ASSERT_EQ(raster.rows.size(), 128u);
        RgbImage source = shade.colour ? GradientPicture(192, 128) : Grey(GradientPicture(192, 128));
        EXPECT_LE(LargestBlockDifference(raster.Picture(), source, 8), 12);
    }
}

TEST_F(RasterOutput, BlackAndWhiteInksWhatIsDarkerThanTheThreshold) {
    Raster raster = Print("type pcl\nshade bw\nthreshold 8\n", 48);
    ASSERT_EQ(raster.rows.size(), kPictureHeight);
    RgbImage grey = Grey(SourcePicture());
    for (ULONG y = 0; y < kPictureHeight; ++y) {
        for (ULONG x = 0; x < kPictureWidth; ++x) {
            ASSERT_EQ(raster.rows[y][0][x], grey.At(x, y)[0] < 128) << x << "," << y;
        }
    }
    // A higher threshold inks more.
    Raster darker = Print("type pcl\nshade bw\nthreshold 14\n", 48);
    size_t inked = 0, inkedDarker = 0;
    for (ULONG y = 0; y < kPictureHeight; ++y) {
        for (ULONG x = 0; x < kPictureWidth; ++x) {
            inked += raster.rows[y][0][x];
            inkedDarker += darker.rows[y][0][x];
        }
    }
    EXPECT_GT(inkedDarker, inked + 100);
}

TEST_F(RasterOutput, TheDensityChoosesTheResolution) {
    EXPECT_EQ(Print("type pcl\ndensity 1\n").dpi, 75u);
    EXPECT_EQ(Print("type pcl\ndensity 7\n").dpi, 600u);
    EXPECT_EQ(Print("type escp2\ndensity 1\n").dpi, 180u);
    EXPECT_EQ(Print("type escp2\ndensity 6\n").dpi, 720u);
    // Thousandths of an inch are dots of that resolution: an inch at 300.
    Raster inch = Print("type pcl\ndensity 5\n", 1000, 0, SPECIAL_MILCOLS);
    EXPECT_EQ(inch.width, 300u);
    EXPECT_EQ(inch.rows.size(), 200u);
}

TEST_F(RasterOutput, TheGenericPrinterRefusesGraphicsAndABadSourceIsRefused) {
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    EXPECT_EQ(Dump(0, 0, 0), PDERR_NOTGRAPHICS);
    IExec->CloseDevice(Req());
    Preferences("type pcl\n");
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    request_->io_SrcX = 1;  // one column past the bitmap
    request_->io_Command = PRD_DUMPRPORT;
    EXPECT_EQ(IExec->DoIO(Req()), PDERR_BADDIMENSION);
    request_->io_RastPort = nullptr;
    request_->io_SrcX = 0;
    EXPECT_EQ(IExec->DoIO(Req()), PDERR_BADDIMENSION);
    IExec->CloseDevice(Req());
    EXPECT_EQ(Contents("Output/parallel0"), "");
}

}  // namespace
