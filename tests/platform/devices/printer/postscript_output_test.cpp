// The PostScript driver's output rendered back by ghostscript: a picture
// at the size and place it was printed, the right way round in colour and
// grey; a text that reads back as the same text, a form feed giving a
// second page, bold and underline visible.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../datatypes/picture_files.h"
#include "datatypes/picture.h"
#include "printer_output.h"
#include "support/ghostscript_page.h"

namespace {

class PostScriptOutput : public PrinterOutput {
protected:
    // Runs ghostscript on what was printed; the output file's path.
    std::string Render(const std::string& postscript, const std::string& device, int dpi,
                       const std::string& output = "page.out") {
        std::string in = root_ + "/printed.ps", out = root_ + "/" + output;
        StoreHostFile(in, postscript);
        EXPECT_TRUE(Ghostscript(in, device, dpi, out)) << in;
        return out;
    }
};

TEST_F(PostScriptOutput, APictureRendersBackAsTheSourceAtItsSize) {
    const struct {
        const char* preferences;
        bool colour;
    } shades[] = {{"type postscript\nshade colour\ndensity 3\n", true},
                  {"type postscript\nshade grey\ndensity 3\n", false}};
    for (const auto& shade : shades) {
        SCOPED_TRACE(shade.preferences);
        Preferences(shade.preferences);
        std::string printed = PrintPicture(96, 0, 0);  // 96 dots at 150 dpi, 64 down in the same proportions
        WriteContents("Output/parallel0", "");
        ASSERT_EQ(printed.rfind("%!PS-Adobe-3.0\n", 0), 0u);
        RgbImage picture = Marked(ReadPpm(Render(printed, "ppmraw", 150)));
        EXPECT_NEAR(double(picture.width), 96, 1);
        EXPECT_NEAR(double(picture.height), 64, 1);
        RgbImage source = shade.colour ? SourcePicture() : Grey(SourcePicture());
        EXPECT_LE(LargestBlockDifference(picture, source, 4), kContinuousTolerance);
    }
}

TEST_F(PostScriptOutput, TheFullWidthKeepsTheAspectOnTheChosenPaper) {
    Preferences("type postscript\nshade colour\ndensity 1\npaper letter\n");
    std::string printed = PrintPicture(0, 0, SPECIAL_FULLCOLS | SPECIAL_ASPECT);
    Page page = ReadPpm(Render(printed, "ppmraw", 72));
    EXPECT_EQ(page.width, 612u);  // 8.5 × 11 inches at 72 dpi
    EXPECT_EQ(page.height, 792u);
    RgbImage picture = Marked(page);
    EXPECT_NEAR(double(picture.width), 576, 1);  // the paper less two margins of a quarter inch
    EXPECT_NEAR(double(picture.height), 384, 1);
    EXPECT_LE(LargestBlockDifference(picture, SourcePicture(), 4), kContinuousTolerance);
}

// True colour rendered back at the printed size: a gradient across the
// paper (enlarged, as its own pixels) and a photograph an inch wide
// (shrunk to the printer's dots) keep their tones, with no bands of a
// reduced palette.
TEST_F(PostScriptOutput, TrueColourRendersBackWithinThirtyDecibels) {
    const struct {
        const char* name;
        RgbImage source;
        LONG columns;
        UWORD special;
    } cases[] = {
        {"gradient", GradientPicture(600, 400), 0, SPECIAL_FULLCOLS | SPECIAL_ASPECT},
        {"photograph", PhotographPicture(400, 300), 1000, SPECIAL_MILCOLS | SPECIAL_ASPECT},
    };
    Preferences("type postscript\nshade colour\ndensity 4\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseTrueColour(c.source);
        std::string printed = PrintPicture(c.columns, 0, c.special);
        WriteContents("Output/parallel0", "");
        EXPECT_NE(printed.find("/ASCII85Decode filter /LZWDecode filter"), std::string::npos);
        RgbImage picture = Marked(ReadPpm(Render(printed, "ppmraw", 200)));
        ASSERT_GT(picture.width, 100u);
        EXPECT_GE(Psnr(picture, c.source), 30.0);
    }
}

// A picture printed larger goes as its own pixels, however many dots it
// covers: the gradient across the paper is 600 samples wide.
TEST_F(PostScriptOutput, APictureEnlargedGoesAsItsOwnPixels) {
    Preferences("type postscript\nshade colour\ndensity 7\n");
    UseTrueColour(GradientPicture(600, 400));
    std::string printed = PrintPicture(0, 0, SPECIAL_FULLCOLS | SPECIAL_ASPECT);
    EXPECT_NE(printed.find("/Width 600 /Height 400"), std::string::npos);
    // The samples, grown by ASCII85's fifth, its line ends and the runs' length bytes.
    EXPECT_LT(double(printed.size()), 600 * 400 * 3 * 1.3 + 4096);
}

// The ASCII85 text of the image that follows `head` in `printed`, as bytes.
std::string ImageBytes(const std::string& printed, const std::string& head) {
    size_t at = printed.find(head);
    if (at == std::string::npos) return "";
    std::string bytes;
    uint64_t value = 0;
    int digits = 0;
    for (at = printed.find('\n', at) + 1; at < printed.size() && printed[at] != '~'; ++at) {
        char c = printed[at];
        if (c == '\n') continue;
        if (c == 'z') {
            bytes.append(4, '\0');
            continue;
        }
        value = value * 85 + uint64_t(c - '!');
        if (++digits == 5) {
            for (int shift : {24, 16, 8, 0}) bytes += char(value >> shift);
            value = 0, digits = 0;
        }
    }
    for (int i = digits; digits > 0 && i < 5; ++i) value = value * 85 + 84;
    for (int i = 0; i + 1 < digits; ++i) bytes += char(value >> (24 - 8 * i));
    return bytes;
}

// A JPEG given with the picture goes to the printer as it is, its pixels
// for the image matrix to scale, when the whole picture prints in colour;
// in grey the printer gets the samples.
TEST_F(PostScriptOutput, AJpegGivenWithTheWholePictureGoesUnchanged) {
    RgbImage photograph = PhotographPicture(160, 120);
    std::vector<uint8_t> rgb;
    for (const auto& pixel : photograph.pixels) rgb.insert(rgb.end(), pixel.begin(), pixel.end());
    std::string file = Jpeg(160, 120, rgb);
    datatypes::Picture decoded;
    ASSERT_EQ(datatypes::DecodeJpeg(reinterpret_cast<const UBYTE*>(file.data()), file.size(), &decoded), 0);
    ASSERT_EQ(std::string(decoded.jpeg.begin(), decoded.jpeg.end()), file);
    RgbImage source{160, 120, {}};
    for (size_t i = 0; i < decoded.rgb.size(); i += 3)
        source.pixels.push_back({decoded.rgb[i], decoded.rgb[i + 1], decoded.rgb[i + 2]});
    UseTrueColour(source);
    TagItem tags[] = {{DRPA_JPEGData, reinterpret_cast<uintptr_t>(decoded.jpeg.data())},
                      {DRPA_JPEGSize, decoded.jpeg.size()},
                      {TAG_DONE, 0}};

    Preferences("type postscript\nshade colour\ndensity 4\n");
    std::string printed = PrintPicture(2000, 0, SPECIAL_MILCOLS | SPECIAL_ASPECT, tags);
    WriteContents("Output/parallel0", "");
    EXPECT_NE(printed.find("/Width 160 /Height 120"), std::string::npos);
    EXPECT_EQ(ImageBytes(printed, "/DCTDecode filter >> image"), file);
    RgbImage picture = Marked(ReadPpm(Render(printed, "ppmraw", 200)));
    EXPECT_NEAR(double(picture.width), 400, 1);
    EXPECT_GE(Psnr(picture, source), 30.0);

    Preferences("type postscript\nshade grey\ndensity 4\n");
    printed = PrintPicture(2000, 0, SPECIAL_MILCOLS | SPECIAL_ASPECT, tags);
    EXPECT_EQ(printed.find("/DCTDecode"), std::string::npos);
    EXPECT_NE(printed.find("/LZWDecode"), std::string::npos);
}

// On a channel that passes every byte the pictures go as binary data: a
// JPEG as its own bytes, samples as LZW's bytes, which ghostscript reads
// back as the picture; the document says that it holds binary data.
TEST_F(PostScriptOutput, OnABinaryChannelPicturesGoAsTheirBytes) {
    RgbImage photograph = PhotographPicture(160, 120);
    std::vector<uint8_t> rgb;
    for (const auto& pixel : photograph.pixels) rgb.insert(rgb.end(), pixel.begin(), pixel.end());
    std::string file = Jpeg(160, 120, rgb);
    datatypes::Picture decoded;
    ASSERT_EQ(datatypes::DecodeJpeg(reinterpret_cast<const UBYTE*>(file.data()), file.size(), &decoded), 0);
    RgbImage source{160, 120, {}};
    for (size_t i = 0; i < decoded.rgb.size(); i += 3)
        source.pixels.push_back({decoded.rgb[i], decoded.rgb[i + 1], decoded.rgb[i + 2]});
    UseTrueColour(source);
    TagItem tags[] = {{DRPA_JPEGData, reinterpret_cast<uintptr_t>(decoded.jpeg.data())},
                      {DRPA_JPEGSize, decoded.jpeg.size()},
                      {TAG_DONE, 0}};
    Preferences("type postscript\nshade colour\ndensity 4\nchannel binary\n");
    std::string printed = PrintPicture(2000, 0, SPECIAL_MILCOLS | SPECIAL_ASPECT, tags);
    WriteContents("Output/parallel0", "");
    EXPECT_NE(printed.find("%%DocumentData: Binary\n"), std::string::npos);
    const std::string head = "/DataSource currentfile /DCTDecode filter >> image\n";
    size_t at = printed.find(head);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(printed.substr(at + head.size(), file.size() + 1), file + "\n");
    EXPECT_GE(Psnr(Marked(ReadPpm(Render(printed, "ppmraw", 200))), source), 30.0);

    RgbImage gradient = GradientPicture(600, 400);
    UseTrueColour(gradient);
    printed = PrintPicture(0, 0, SPECIAL_FULLCOLS | SPECIAL_ASPECT);
    WriteContents("Output/parallel0", "");
    EXPECT_NE(printed.find("/DataSource currentfile /LZWDecode filter >> image\n"), std::string::npos);
    EXPECT_LT(double(printed.size()), 600 * 400 * 3 + 4096);  // no fifth more for ASCII85
    EXPECT_GE(Psnr(Marked(ReadPpm(Render(printed, "ppmraw", 200))), gradient), 30.0);
}

TEST_F(PostScriptOutput, TextReadsBackAsTheSameTextOnItsPages) {
    Preferences("type postscript\n");
    std::string printed = PrintText("Hello, (world) \\ 100%\n\tTabbed line\fSecond page, caf\xe9\n");
    std::string text = HostFileContents(Render(printed, "txtwrite", 72));
    EXPECT_NE(text.find("Hello, (world) \\ 100%"), std::string::npos) << text;
    EXPECT_NE(text.find("Tabbed line"), std::string::npos) << text;
    EXPECT_NE(text.find("Second page, caf\u00e9"), std::string::npos) << text;  // Latin-1 in, UTF-8 out
    Render(printed, "ppmraw", 10, "page%d.ppm");
    EXPECT_TRUE(std::filesystem::exists(root_ + "/page2.ppm"));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/page3.ppm"));
}

// How dark a line of text is, and its longest run of dark dots in a row.
struct LineInk {
    size_t dark = 0;
    ULONG longestRun = 0;
};

LineInk InkOfLine(const Page& page, int line) {
    // Baselines lie 28 points below the page's top and 12 points apart;
    // at 144 dpi, two dots a point. The line reaches from 9 points above
    // its baseline to 3 below, where an underline lies.
    int baseline = 2 * (28 + 12 * line);
    LineInk ink;
    for (int y = baseline - 18; y < baseline + 6; ++y) {
        ULONG run = 0;
        for (ULONG x = 0; x < page.width; ++x) {
            bool dark = page.At(x, ULONG(y))[0] < 128;
            ink.dark += dark;
            run = dark ? run + 1 : 0;
            ink.longestRun = std::max(ink.longestRun, run);
        }
    }
    return ink;
}

TEST_F(PostScriptOutput, BoldAndUnderlineShow) {
    Preferences("type postscript\n");
    std::string printed = PrintText("IIIIIIIIII\n\033[1mIIIIIIIIII\033[22m\n\033[4mIIIIIIIIII\033[24m\nIIIIIIIIII\n");
    Page page = ReadPpm(Render(printed, "ppmraw", 144));
    LineInk normal = InkOfLine(page, 0), bold = InkOfLine(page, 1), underlined = InkOfLine(page, 2),
            after = InkOfLine(page, 3);
    ASSERT_GT(normal.dark, 0u);
    EXPECT_GT(bold.dark, normal.dark * 5 / 4);
    // Ten letters are 72 points, 144 dots; one letter is under 20.
    EXPECT_LT(normal.longestRun, 20u);
    EXPECT_GT(underlined.longestRun, 130u);
    EXPECT_LT(after.longestRun, 20u);  // the commands' end ended them
    EXPECT_EQ(after.dark, normal.dark);
}

// The manual's picture of a test page goes to $SPOOLSTEWARD_PICTURES when
// that is set: text in each style, then the test picture three inches
// wide in its own proportions, on A4 through the PostScript
// driver.
TEST_F(PostScriptOutput, PictureOfATestPage) {
    Preferences("type postscript\nshade colour\ndensity 3\n");
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    const std::string text =
        "\033[1mSpoolsteward test page\033[22m\n\nNormal, \033[1mbold\033[22m, \033[3mitalic\033[23m, "
        "\033[4munderlined\033[24m;\n\033[2welite\033[1w, \033[4wcondensed\033[3w.\n\n";
    EXPECT_EQ(Write(Req(), text.data(), ULONG(text.size())), 0);
    EXPECT_EQ(Dump(3000, 0, SPECIAL_MILCOLS | SPECIAL_ASPECT), 0);
    const std::string after = "The picture: red to the right, green downwards, blue at the top left.\n";
    EXPECT_EQ(Write(Req(), after.data(), ULONG(after.size())), 0);
    IExec->CloseDevice(Req());
    const char* dir = std::getenv("SPOOLSTEWARD_PICTURES");
    std::string path = Render(Contents("Output/parallel0"), "png16m", 75);
    std::string picture = std::string(dir != nullptr ? dir : root_.c_str()) + "/printer-test-page.png";
    std::filesystem::copy_file(path, picture, std::filesystem::copy_options::overwrite_existing);
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

}  // namespace
