// PWG raster decoded page by page: runs, literal pixels, repeated lines
// and the clear to white; 1-bit black as grey; ghostscript's own raster;
// and a broken or hostile document refused with the reason before it
// takes memory.
#include "host/pwg_raster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "support/ghostscript_page.h"
#include "support/host_file.h"
#include "support/temp_root.h"

namespace {

void Put(std::string* header, size_t at, ULONG value) {
    for (int i = 0; i < 4; ++i) (*header)[at + i] = char(value >> (24 - 8 * i));
}

// A page header: `space` 18 sGray, 19 sRGB, 3 black.
std::string Header(ULONG width, ULONG height, ULONG space, ULONG bitsPerPixel, ULONG bitsPerColor = 8) {
    std::string header(1796, '\0');
    Put(&header, 276, 300);
    Put(&header, 280, 300);
    Put(&header, 372, width);
    Put(&header, 376, height);
    Put(&header, 384, bitsPerColor);
    Put(&header, 388, bitsPerPixel);
    Put(&header, 392, bitsPerPixel == 1 ? (width + 7) / 8 : width * bitsPerPixel / 8);
    Put(&header, 400, space);
    return header;
}

class PwgRaster : public ::testing::Test {
protected:
    void TearDown() override {
        for (FILE* file : files_) fclose(file);
    }
    int File(const std::string& data) {
        FILE* file = tmpfile();
        files_.push_back(file);
        fwrite(data.data(), 1, data.size(), file);
        fflush(file);
        rewind(file);
        return fileno(file);
    }
    std::vector<FILE*> files_;
};

TEST_F(PwgRaster, RunsLiteralsRepeatsAndTheClearMakeThePixels) {
    // sRGB 3 x 2: both lines (a repeat of 1) two red by a run, one blue as it is.
    std::string rgb = "RaS2" + Header(3, 2, 19, 24) + std::string("\x01\x01\xff\x00\x00\x00\x00\x00\xff", 9);
    // sGray 4 x 2: a dark pixel and the rest cleared; then one run of four.
    std::string grey = "RaS2" + Header(4, 2, 18, 8) + std::string("\x00\x00\x10\x80\x00\x03\x40", 7);
    // Black 10 x 1: the first and the tenth pixel black.
    std::string black = "RaS2" + Header(10, 1, 3, 1, 1) + std::string("\x00\xff\x80\x40", 4);
    struct Case {
        std::string document;
        ULONG bytesPerPixel;
        std::vector<UBYTE> pixels;
    };
    const Case cases[] = {
        {rgb, 3, {255, 0, 0, 255, 0, 0, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0, 255}},
        {grey, 1, {0x10, 0xFF, 0xFF, 0xFF, 0x40, 0x40, 0x40, 0x40}},
        {black, 1, {0, 255, 255, 255, 255, 255, 255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        bridge::PwgRasterReader reader(File(c.document));
        bridge::PwgPage page;
        std::string why;
        ASSERT_TRUE(reader.NextPage(&page, &why)) << why;
        EXPECT_EQ(page.bytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(page.xDpi, 300u);
        EXPECT_EQ(page.pixels, c.pixels);
        EXPECT_FALSE(reader.NextPage(&page, &why));
        EXPECT_EQ(why, "");  // the end, after the last page
    }
}

TEST_F(PwgRaster, GhostscriptsRasterDecodesToItsPage) {
    if (!std::filesystem::exists("/usr/bin/gs")) GTEST_SKIP() << "gs is not installed";
    TempRoot temp;
    std::string dir = temp.Path().string();
    StoreHostFile(dir + "/page.ps", "%!PS\n72 72 moveto 144 72 rlineto 0 144 rlineto closepath fill showpage\n");
    ASSERT_TRUE(Ghostscript(dir + "/page.ps", "pwgraster", 36, dir + "/page.pwg"));
    bridge::PwgRasterReader reader(File(HostFileContents(dir + "/page.pwg")));
    bridge::PwgPage page;
    std::string why;
    ASSERT_TRUE(reader.NextPage(&page, &why)) << why;
    EXPECT_EQ(page.xDpi, 36u);
    EXPECT_NEAR(page.width, 8.27 * 36, 6);  // the default paper, A4 or Letter
    size_t dark = std::count(page.pixels.begin(), page.pixels.end(), 0);
    EXPECT_NEAR(double(dark), 2.0 * 36 * 2.0 * 36 / 2, 150);  // the triangle of 2 by 2 inches
}

TEST_F(PwgRaster, ABrokenOrHostileDocumentIsRefused) {
    struct Case {
        std::string document;
        const char* why;
    };
    const Case cases[] = {
        {"RaS3" + Header(1, 1, 18, 8), "it does not begin as PWG raster"},
        {"RaS2" + Header(1, 1, 18, 8).substr(0, 1000), "a page header is cut short"},
        {"RaS2" + Header(100000, 100000, 19, 24), "a page of 100000 x 100000 pixels is beyond what is printed"},
        {"RaS2" + Header(20000, 20000, 19, 24), "a page of 20000 x 20000 pixels is beyond what is printed"},
        {"RaS2" + Header(2, 2, 6, 32), "only 1-bit black and 8-bit sGray and sRGB pages are printed"},
        {"RaS2" + Header(4, 2, 18, 8) + std::string("\x00\x03\x40", 3), "a page's lines are cut short"},
        {"RaS2" + Header(2, 1, 18, 8) + std::string("\x00\x05\x40", 3), "a line runs past the page's width"},
    };
    for (const Case& c : cases) {
        bridge::PwgRasterReader reader(File(c.document));
        bridge::PwgPage page;
        std::string why;
        EXPECT_FALSE(reader.NextPage(&page, &why));
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
    }
}

}  // namespace
