// The picture decoders on small pictures of each format, pixel by pixel,
// and on broken ones, which give the datatypes error that says what is wrong.
#include <gtest/gtest.h>

#include <algorithm>

#include "datatypes/picture.h"
#include "picture_files.h"

namespace {

using datatypes::Picture;

// A view into the string and not a copy: the string must stay alive and unchanged while a decoder
// reads it.
const UBYTE* Bytes(const std::string& s) {
    return reinterpret_cast<const UBYTE*>(s.data());
}

// Each pixel's colour as the picture's true colour, or its pens and
// colours, give it.
std::vector<Rgb> Colours(const Picture& p) {
    // A picture fills either rgb or pens, so one of the two loops does nothing. Testing i + 2
    // against the size also holds for an empty vector, where size() - 2 would wrap around.
    std::vector<Rgb> out;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) out.push_back({p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]});
    for (UBYTE pen : p.pens) {
        EXPECT_LT(pen, p.colours.size());
        // EXPECT_LT only records the failure, so the function has to leave here before it reads
        // past the colours. The list it gives is then too short as well.
        if (pen >= p.colours.size()) return out;
        const ColorRegister& c = p.colours[pen];
        out.push_back({c.red, c.green, c.blue});
    }
    return out;
}

std::vector<Rgb> Expected4x2() {
    std::vector<Rgb> out;
    for (uint8_t pen : Pens4x2()) out.push_back(Palette4()[pen]);
    return out;
}

// All decoders share one signature, taking bytes, size and the picture to fill and giving 0 or an
// error, so one loop can run them all.
struct Exact {
    const char* name;
    LONG (*decode)(const UBYTE*, size_t, Picture*);
    std::string file;
    // The depth expected of the decoded picture, not of the file: the ILBM keeps its two planes,
    // while the 24 bit BMP and the PNG come out at 8, since their four colours fit into pens.
    UBYTE depth;
};

TEST(PictureDecoders, EachFormatGivesThePicturesOwnColours) {
    std::vector<uint8_t> rgb = RgbOf(Pens4x2(), Palette4());
    const Exact cases[] = {
        {"ILBM", datatypes::DecodeIlbm, Ilbm(4, 2, 2, Pens4x2(), Palette4(), false), 2},
        {"ILBM ByteRun1", datatypes::DecodeIlbm, Ilbm(4, 2, 2, Pens4x2(), Palette4(), true), 2},
        {"BMP 8", datatypes::DecodeBmp, Bmp(4, 2, 8, Pens4x2(), Palette4()), 8},
        {"BMP 24", datatypes::DecodeBmp, Bmp(4, 2, 24, Pens4x2(), Palette4()), 8},
        {"PNG", datatypes::DecodePng, Png(4, 2, rgb), 8},
        {"GIF", datatypes::DecodeGif, Gif(4, 2, Pens4x2(), Palette4()), 8},
    };
    for (const Exact& c : cases) {
        Picture p;
        ASSERT_EQ(c.decode(Bytes(c.file), c.file.size(), &p), 0) << c.name;
        EXPECT_EQ(p.width, 4u) << c.name;
        EXPECT_EQ(p.height, 2u) << c.name;
        EXPECT_EQ(p.depth, c.depth) << c.name;
        EXPECT_EQ(Colours(p), Expected4x2()) << c.name;
    }
}

TEST(PictureDecoders, AJpegKeepsItsColoursCloselyAndAWideRowRunsAcrossAByteRun) {
    // Left half red, right half blue: flat areas that survive compression.
    const int w = 32, h = 16;
    std::vector<uint8_t> pens(w * h);
    // i % w is the column: pixel 34 is column 2 of row 1 and gets pen 1, pixel 58 is column 26 of
    // the same row and gets pen 3.
    for (int i = 0; i < w * h; ++i) pens[i] = (i % w) < w / 2 ? 1 : 3;
    Picture jpeg;
    std::string file = Jpeg(w, h, RgbOf(pens, Palette4()));
    ASSERT_EQ(datatypes::DecodeJpeg(Bytes(file), file.size(), &jpeg), 0);
    ASSERT_EQ(jpeg.width, unsigned(w));
    std::vector<Rgb> got = Colours(jpeg);
    // Two points lie in the left half and two in the right, all well away from the edge at column
    // 16, where lossy coding smears the colours into each other.
    for (int i : {w + 2, 5 * w + 4, 3 * w + 26, 12 * w + 29}) {
        Rgb want = Palette4()[pens[i]];
        EXPECT_NEAR(got[i].r, want.r, 24) << i;
        EXPECT_NEAR(got[i].g, want.g, 24) << i;
        EXPECT_NEAR(got[i].b, want.b, 24) << i;
    }
    Picture ilbm;  // rows of 4 bytes of one value pack into repeats
    // A row of 32 pixels is four bytes in each plane. Pens 1 and 3 both have bit 0, so plane 0 is
    // one run of four FF bytes; plane 1 is two bytes of 00 and then two of FF. The pens must come
    // back exactly, as this packing loses nothing.
    std::string packed = Ilbm(w, h, 2, pens, Palette4(), true);
    ASSERT_EQ(datatypes::DecodeIlbm(Bytes(packed), packed.size(), &ilbm), 0);
    EXPECT_EQ(ilbm.pens, pens);
}

// A JPEG's colours are chosen from a smaller read of it: thin dark lines
// on white paper must keep a dark colour of their own.
TEST(PictureDecoders, AJpegOfThinLinesKeepsTheirDarkColour) {
    const int w = 256, h = 192;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Black lines one pixel wide: every 16th column, every 12th row and a diagonal every
            // 37 pixels. Averaged with the white around them in a smaller read, they could easily
            // turn into a light grey.
            uint8_t value = x % 16 == 0 || y % 12 == 0 || (x + y) % 37 == 0 ? 0 : 255;
            rgb.insert(rgb.end(), {value, value, value});
        }
    }
    std::string file = Jpeg(w, h, rgb);
    Picture jpeg;
    ASSERT_EQ(datatypes::DecodeJpeg(Bytes(file), file.size(), &jpeg), 0);
    // Starts at the sum for white, so an empty colour table fails the check below. A sum under 120
    // means less than 40 on average in each component.
    int darkest = 3 * 255;
    for (const ColorRegister& c : jpeg.colours) darkest = std::min(darkest, c.red + c.green + c.blue);
    EXPECT_LT(darkest, 3 * 40);
    EXPECT_EQ(jpeg.pens.size(), size_t(w) * h);
    // Row 12, column 5 lies on a horizontal line only: 5 is no multiple of 16, and 17 none of 37.
    // The limit is wider than for the darkest colour, because a single pixel may be given a
    // neighbouring shade.
    const ColorRegister& line = jpeg.colours[jpeg.pens[12 * w + 5]];  // on a row of the grid
    EXPECT_LT(line.red + line.green + line.blue, 3 * 80);
}

// A gradient of 64 × 32 pixels of 2048 colours.
const int kGradientWidth = 64, kGradientHeight = 32;
// Red and green alone tell column and row, so all 64 times 32 pixels differ, far more than 256
// pens can hold. The largest values are 252, 248 and 188, so nothing wraps in a byte.
std::vector<uint8_t> Gradient() {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < kGradientHeight; ++y) {
        for (int x = 0; x < kGradientWidth; ++x)
            rgb.insert(rgb.end(), {uint8_t(4 * x), uint8_t(8 * y), uint8_t(2 * (x + y))});
    }
    return rgb;
}

TEST(PictureDecoders, TrueColourOfMoreThan256ColoursStaysTrueColour) {
    std::vector<uint8_t> rgb = Gradient();
    const struct {
        const char* name;
        LONG (*decode)(const UBYTE*, size_t, Picture*);
        std::string file;
        // PNG loses nothing and must match exactly; JPEG may be off by up to 12 in each sample.
        int tolerance;
    } cases[] = {
        {"PNG", datatypes::DecodePng, Png(kGradientWidth, kGradientHeight, rgb), 0},
        {"JPEG", datatypes::DecodeJpeg, Jpeg(kGradientWidth, kGradientHeight, rgb), 12},
    };
    for (const auto& c : cases) {
        Picture p;
        ASSERT_EQ(c.decode(Bytes(c.file), c.file.size(), &p), 0) << c.name;
        EXPECT_EQ(p.depth, datatypes::trueColourDepth) << c.name;
        EXPECT_TRUE(p.pens.empty()) << c.name;
        ASSERT_EQ(p.rgb.size(), rgb.size()) << c.name;
        // Stops at the first sample that is off, where an EXPECT could report up to 6144 of them.
        for (size_t i = 0; i < rgb.size(); ++i) ASSERT_NEAR(p.rgb[i], rgb[i], c.tolerance) << c.name << " " << i;
    }
}

// An interlaced GIF's rows come in four passes (every eighth from 0, from
// 4, every fourth from 2, every second from 1); each lands on its own row,
// and an image smaller than its screen lies at its place on the
// background.
TEST(PictureDecoders, AnInterlacedGifImageLandsRowByRowAtItsPlace) {
    // Nine rows are the fewest with which the first pass brings two rows, 0 and 8.
    const int width = 2, height = 9;
    std::string file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, GifWrite, &error);
    std::vector<GifColorType> table(16);
    for (int i = 0; i < 16; ++i) table[i] = {GifByteType(i * 16), 0, 0};
    ColorMapObject* map = GifMakeMapObject(16, table.data());
    // The screen is one column wider than the image, which is placed at column 1. Column 0 is thus
    // covered by no image and must show background colour 15.
    EGifPutScreenDesc(gif, width + 1, height, 4, 15, map);
    EGifPutImageDesc(gif, 1, 0, width, height, true, nullptr);
    for (int y : {0, 8, 4, 2, 6, 1, 3, 5, 7}) {
        // Each row is filled with its own number, so a row that lands in the wrong place is seen
        // by its pens.
        std::vector<GifPixelType> row(width, GifPixelType(y));
        EGifPutLine(gif, row.data(), width);
    }
    EGifCloseFile(gif, &error);
    // The encoder made its own copy of the map, so this one is still the test's to free.
    GifFreeMapObject(map);
    Picture p;
    ASSERT_EQ(datatypes::DecodeGif(Bytes(file), file.size(), &p), 0);
    ASSERT_EQ(p.pens.size(), size_t(width + 1) * height);
    for (int y = 0; y < height; ++y) {
        EXPECT_EQ(p.pens[y * (width + 1)], 15) << y;  // the background left of the image
        EXPECT_EQ(p.pens[y * (width + 1) + 1], y) << y;
        EXPECT_EQ(p.pens[y * (width + 1) + 2], y) << y;
    }
}

TEST(PictureDecoders, APngsTransparentPartsLieOnWhitePaper) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    const uint8_t rgba[] = {255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 128};  // clear red, blue, half black
    png_alloc_size_t size = 0;
    // Called without a buffer, this only works out the size; the second call writes the file into
    // a string of that size.
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr));
    std::string file(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, rgba, 0, nullptr));
    Picture p;
    ASSERT_EQ(datatypes::DecodePng(Bytes(file), size, &p), 0);
    // Clear red leaves pure white, and black at 128 of 255 leaves 255 - 128 = 127. The mixing is
    // thus done on the stored values; mixed as linear light the grey would be about 188.
    EXPECT_EQ(Colours(p), (std::vector<Rgb>{{255, 255, 255}, {0, 0, 255}, {127, 127, 127}}));
}

struct Broken {
    const char* name;
    LONG (*decode)(const UBYTE*, size_t, Picture*);
    std::string file;
    LONG error;
};

TEST(PictureDecoders, BrokenFilesGiveTheirErrors) {
    std::string ilbm = Ilbm(4, 2, 2, Pens4x2(), Palette4(), false);
    std::string bmp = Bmp(4, 2, 8, Pens4x2(), Palette4());
    std::string png = Png(4, 2, RgbOf(Pens4x2(), Palette4()));
    std::string gif = Gif(4, 2, Pens4x2(), Palette4());
    std::string jpeg = Jpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 128));
    std::string deepIlbm = ilbm;
    // The offset passes the 12 byte FORM header and the 8 byte chunk header; the number of planes
    // is byte 8 of the BMHD and the packing, changed below, is byte 10.
    deepIlbm[12 + 8 + 8] = 12;  // twelve planes
    std::string packedIlbm = ilbm;
    packedIlbm[12 + 8 + 10] = 2;
    std::string rleBmp = bmp;
    // Byte 30 starts the compression field, 16 bytes into the header that follows the 14 byte file
    // header; 1 means run-length packing.
    rleBmp[30] = 1;
    std::string hugeBmp = bmp;
    // The height lies little-endian in bytes 22 to 25, so this changes its top byte. The error
    // expected is invalid data and not missing data: the height itself must be refused.
    hugeBmp[25] = char(0x7F);  // height 0x7F000002
    // The ILBM without BODY is cut after 12 bytes of FORM header, 28 of BMHD and 20 of CMAP, which
    // is 8 bytes of chunk header and four colours of three bytes.
    const Broken cases[] = {
        {"ILBM cut in its body", datatypes::DecodeIlbm, ilbm.substr(0, ilbm.size() - 3), DTERROR_NOT_ENOUGH_DATA},
        {"ILBM without BMHD", datatypes::DecodeIlbm, IffForm("ILBM", IffChunk("BODY", "xx")), DTERROR_INVALID_DATA},
        {"ILBM without BODY", datatypes::DecodeIlbm, ilbm.substr(0, 12 + 28 + 20), DTERROR_NOT_ENOUGH_DATA},
        {"ILBM of twelve planes", datatypes::DecodeIlbm, deepIlbm, DTERROR_INVALID_DATA},
        {"ILBM of an unknown packing", datatypes::DecodeIlbm, packedIlbm, DTERROR_UNKNOWN_COMPRESSION},
        {"BMP cut in its pixels", datatypes::DecodeBmp, bmp.substr(0, bmp.size() - 1), DTERROR_NOT_ENOUGH_DATA},
        {"BMP run-length packed", datatypes::DecodeBmp, rleBmp, DTERROR_UNKNOWN_COMPRESSION},
        {"BMP too high", datatypes::DecodeBmp, hugeBmp, DTERROR_INVALID_DATA},
        {"BMP header only", datatypes::DecodeBmp, bmp.substr(0, 30), DTERROR_NOT_ENOUGH_DATA},
        {"PNG cut", datatypes::DecodePng, png.substr(0, png.size() / 2), DTERROR_INVALID_DATA},
        {"GIF cut", datatypes::DecodeGif, gif.substr(0, 20), DTERROR_INVALID_DATA},
        {"JPEG cut", datatypes::DecodeJpeg, jpeg.substr(0, 40), DTERROR_INVALID_DATA},
    };
    for (const Broken& c : cases) {
        Picture p;
        EXPECT_EQ(c.decode(Bytes(c.file), c.file.size(), &p), c.error) << c.name;
    }
}

}  // namespace
