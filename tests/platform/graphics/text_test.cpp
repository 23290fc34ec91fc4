// Text with FreeType fonts: metrics of the bitmap fonts, placement by
// baseline, JAM1 against JAM2, algorithmic bold and italic, widths and
// TextFit cuts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graphics/font_face.h"
#include "graphics/gfx.h"

namespace {

// Opens a 14-pixel font, attaches it and a cleared 200 by 40 bitmap to a RastPort, and lets each
// test draw text and read the pixels back one byte per pixel. The bitmap starts as pen 0, so a
// nonzero pixel is something the test drew. Tests set pens, draw mode and soft style on the shared
// RastPort, and every test gets a new fixture, so no setting carries over to the next.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextAttr attr{"terminus.font", 14, FS_NORMAL, 0};
        font = gfx::OpenFont(&attr);
        ASSERT_NE(font, nullptr);
        bm = gfx::AllocBitMap(200, 40, 8, BMF_CLEAR, nullptr);
        gfx::InitRastPort(&rp);
        rp.BitMap = bm;
        gfx::SetFont(&rp, font);
    }
    void TearDown() override {
        gfx::FreeBitMap(bm);
        gfx::CloseFont(font);
        gfx::ShutdownFonts();
    }
    // Counts over the whole row, so text drawn at several x positions adds up; a caller wanting
    // one piece must subtract the rest.
    int InkInRow(int y, UBYTE pen) const {
        int n = 0;
        for (int x = 0; x < bm->BytesPerRow; ++x) n += gfx::PixelRow(bm, y)[x] == pen;
        return n;
    }

    // The pointers start null because TearDown also runs when SetUp stops at its assertion.
    TextFont* font = nullptr;
    BitMap* bm = nullptr;
    RastPort rp{};
};

TEST_F(TextTest, BitmapFontMetrics) {
    EXPECT_EQ(font->tf_YSize, 14);
    EXPECT_EQ(font->tf_XSize, 8);
    EXPECT_GT(font->tf_Baseline, 8);
    EXPECT_LT(font->tf_Baseline, 14);
    EXPECT_EQ(rp.TxHeight, 14);
    EXPECT_EQ(rp.TxBaseline, font->tf_Baseline);
    EXPECT_FALSE(font->tf_Flags & FPF_PROPORTIONAL);
}

TEST_F(TextTest, TextSitsOnTheBaselineAndMovesThePen) {
    rp.DrawMode = JAM1;
    rp.FgPen = 1;
    gfx::Move(&rp, 10, 20);
    gfx::Text(&rp, "H", 1);
    // One 8-pixel character moves the pen from 10 to 18.
    EXPECT_EQ(rp.cp_x, 18);
    // "H" has ink on the baseline row and none below it or above the cell.
    EXPECT_GT(InkInRow(20, 1), 0);
    EXPECT_EQ(InkInRow(21, 1), 0);
    // The cell's top row is 20 - TxBaseline, so this is the row just above it.
    EXPECT_EQ(InkInRow(20 - rp.TxBaseline - 1, 1), 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(gfx::PixelRow(bm, y)[x], 0);
}

// Sets no draw mode, so it relies on InitRastPort leaving the RastPort in JAM2. With the baseline
// at TxBaseline the cell covers rows 0 to 13 and columns 0 to 7; the last two checks probe just
// below and just right of it.
TEST_F(TextTest, Jam2FillsTheCellWithTheBackgroundPen) {
    rp.FgPen = 1;
    rp.BgPen = 3;
    gfx::Move(&rp, 0, rp.TxBaseline);
    gfx::Text(&rp, " ", 1);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(gfx::PixelRow(bm, y)[x], 3);
    EXPECT_EQ(gfx::PixelRow(bm, 14)[0], 0);
    EXPECT_EQ(gfx::PixelRow(bm, 0)[8], 0);
}

TEST_F(TextTest, SoftBoldWidensEveryCharacter) {
    EXPECT_EQ(gfx::TextLength(&rp, "abc", 3), 24);
    // The second argument gives the styles wanted, the third those that may change; the result
    // tells which are in force.
    EXPECT_EQ(gfx::SetSoftStyle(&rp, FSF_BOLD, FSF_BOLD | FSF_ITALIC | FSF_UNDERLINED) & FSF_BOLD, FSF_BOLD);
    // Bold adds one pixel to each character: 3 * 9 = 27 against 3 * 8 = 24.
    EXPECT_EQ(gfx::TextLength(&rp, "abc", 3), 27);
    rp.DrawMode = JAM1;
    rp.FgPen = 1;
    gfx::Move(&rp, 0, 20);
    gfx::Text(&rp, "l", 1);
    int boldInk = InkInRow(15, 1);
    gfx::SetSoftStyle(&rp, 0, FSF_BOLD);
    gfx::Move(&rp, 100, 20);
    gfx::Text(&rp, "l", 1);
    // Row 15 now holds both letters, so taking away boldInk leaves the plain one's ink.
    EXPECT_GT(boldInk, InkInRow(15, 1) - boldInk);
}

// The ink's first and last column in a row, -1 when it has none.
std::pair<int, int> InkColumns(const BitMap* bm, int y, int from, int to) {
    int first = -1, last = -1;
    // `to` is excluded, so 0 to 100 and 100 to 200 split the bitmap without overlap.
    for (int x = from; x < to; ++x) {
        if (gfx::PixelRow(bm, y)[x] == 0) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

TEST_F(TextTest, SoftItalicSlantsTheInkKeepingTheWidth) {
    rp.DrawMode = JAM1;
    rp.FgPen = 1;
    gfx::Move(&rp, 10, 20);
    gfx::Text(&rp, "l", 1);
    gfx::SetSoftStyle(&rp, FSF_ITALIC, FSF_ITALIC);
    EXPECT_EQ(gfx::TextLength(&rp, "abc", 3), 24);
    // Exactly 100 columns right of the plain letter, so subtracting 100 makes the two comparable.
    gfx::Move(&rp, 110, 20);
    gfx::Text(&rp, "l", 1);
    EXPECT_EQ(rp.cp_x, 118);
    int top = 20 - rp.TxBaseline + 2;  // near the top of the "l"
    auto plainTop = InkColumns(bm, top, 0, 100), italicTop = InkColumns(bm, top, 100, 200);
    auto plainBase = InkColumns(bm, 20, 0, 100), italicBase = InkColumns(bm, 20, 100, 200);
    ASSERT_GE(plainTop.first, 0);
    ASSERT_GE(italicTop.first, 0);
    EXPECT_EQ(italicBase.first - 100, plainBase.first);    // the baseline stays
    EXPECT_GE(italicTop.first - 100, plainTop.first + 3);  // the top leans right
}

TEST_F(TextTest, TextFitCutsAtTheWidthAndRefusesShortHeights) {
    // At 8 pixels a character, 48 holds all six letters and 47 only five. A height of 13 is below
    // the font's 14, so nothing fits however wide the space.
    struct Case {
        const char* text;
        ULONG width, height, want;
    } cases[] = {
        {"Report", 48, 14, 6}, {"Report", 47, 14, 5},  {"Report", 8, 14, 1},
        {"Report", 7, 14, 0},  {"Report", 100, 13, 0}, {"", 100, 14, 0},
    };
    for (const Case& c : cases) {
        TextExtent te;
        EXPECT_EQ(gfx::TextFit(&rp, c.text, std::strlen(c.text), &te, nullptr, 1, c.width, c.height), c.want)
            << c.text << " " << c.width;
        if (c.want > 0) {
            EXPECT_EQ(te.te_Width, c.want * 8);
        }
    }
}

// The screen font has a glyph of its own for every Latin-1 character, and
// draws accented letters as their base letters with the accent above.
TEST_F(TextTest, TheScreenFontDrawsEveryLatin1Character) {
    const gfx::FontFace* face = gfx::FaceOf(font);
    for (int c = 0xA0; c <= 0xFF; ++c) EXPECT_TRUE(face->glyphs[c].present) << std::hex << c;

    // Each character's cell as drawn, row by row: 1 where there is ink.
    auto cell = [&](char c) {
        // JAM1 leaves background pixels alone, so the previous character would show through
        // without this.
        gfx::EraseRect(&rp, 0, 0, 199, 39);
        rp.DrawMode = JAM1;
        rp.FgPen = 1;
        gfx::Move(&rp, 10, 20);
        gfx::Text(&rp, &c, 1);
        std::vector<std::string> rows;
        for (int y = 20 - rp.TxBaseline; y < 20 - rp.TxBaseline + rp.TxHeight; ++y) {
            std::string row;
            for (int x = 10; x < 10 + rp.TxWidth; ++x) row += gfx::PixelRow(bm, y)[x] == 1 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    };
    // Returns rows.size() for a blank cell, which callers compare against to detect missing ink.
    auto firstInk = [](const std::vector<std::string>& rows) {
        size_t y = 0;
        while (y < rows.size() && rows[y].find('#') == std::string::npos) ++y;
        return y;
    };
    for (auto [accented, base] : {std::pair<char, char>{'\xFC', 'u'}, {'\xE9', 'e'}}) {
        std::vector<std::string> a = cell(accented), b = cell(base);
        size_t top = firstInk(b);
        ASSERT_LT(top, b.size()) << base;
        EXPECT_LT(firstInk(a), top) << accented << ": an accent above the letter";
        // From the base letter's first inked row down, both cells must match exactly; only the
        // rows above may differ.
        for (size_t y = top; y < b.size(); ++y) EXPECT_EQ(a[y], b[y]) << accented << " row " << y;
    }
    // Characters with no letter beneath: each has ink, and none is the
    // question mark that stands for a missing glyph, nor another's.
    std::vector<std::vector<std::string>> drawn;
    for (char c : {'?', '\xDF', '\xBF', '\xBD', 's', 'B'}) drawn.push_back(cell(c));
    // Starts at 1 because the question mark at index 0 is the reference; comparing with every
    // earlier entry covers each pair once.
    for (size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_LT(firstInk(drawn[i]), drawn[i].size()) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(drawn[i], drawn[j]) << i << " and " << j;
    }
}

// Runs without the fixture, so it has to shut the fonts down itself.
TEST(FontTest, UnknownFontsFailAndTheDefaultFontIsSmallAndFixed) {
    TextAttr missing{"nosuchface.font", 12, 0, 0};
    EXPECT_EQ(gfx::OpenFont(&missing), nullptr);
    TextFont* def = gfx::DefaultFont();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->tf_YSize, 12);
    EXPECT_EQ(def->tf_XSize, 6);
    TextAttr dejavu{"DejaVuSans.font", 13, 0, 0};
    TextFont* prop = gfx::OpenFont(&dejavu);
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->tf_Flags & FPF_PROPORTIONAL);
    gfx::CloseFont(prop);
    gfx::ShutdownFonts();
}

}  // namespace
