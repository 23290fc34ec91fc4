// Drawing primitives checked pixel by pixel: fills with area patterns,
// draw modes and write masks, lines with line patterns and FRST_DOT,
// pixels, blits with minterms.
#include <gtest/gtest.h>

#include "graphics/gfx.h"

namespace {

// Draws into a cleared 32 by 16 bitmap of depth 8, where a pixel is one byte, so an expectation
// names the pen value at one position. Each DrawTest case starts from a fresh RastPort and writes
// pens, mode, mask or pattern straight into it before calling a gfx function. The BlitTest cases
// need no RastPort: they allocate their own bitmaps, fill in bytes and check what BltBitMap leaves
// there.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        bm = gfx::AllocBitMap(32, 16, 8, BMF_CLEAR, nullptr);
        ASSERT_NE(bm, nullptr);
        gfx::InitRastPort(&rp);
        rp.BitMap = bm;
    }
    void TearDown() override {
        gfx::FreeBitMap(bm);
        gfx::ShutdownFonts();  // InitRastPort loaded the default font
    }
    UBYTE At(int x, int y) const { return gfx::PixelRow(bm, y)[x]; }

    BitMap* bm = nullptr;
    RastPort rp{};
};

TEST_F(DrawTest, InitRastPortLeavesJam2AndSolidLines) {
    EXPECT_EQ(rp.DrawMode, JAM2);
    EXPECT_EQ(rp.BgPen, 0);
    EXPECT_EQ(rp.LinePtrn, 0xFFFF);
    EXPECT_EQ(rp.Mask, 0xFF);
    ASSERT_NE(rp.Font, nullptr);
}

TEST_F(DrawTest, RectFillIsInclusiveAndClippedToTheBitmap) {
    rp.FgPen = 3;
    gfx::RectFill(&rp, 2, 1, 4, 2);
    EXPECT_EQ(At(2, 1), 3);
    EXPECT_EQ(At(4, 2), 3);
    EXPECT_EQ(At(5, 2), 0);
    EXPECT_EQ(At(4, 3), 0);
    gfx::RectFill(&rp, 30, 14, 100, 100);  // runs off the edge
    EXPECT_EQ(At(31, 15), 3);
}

TEST_F(DrawTest, CheckerboardPatternWithJam2UsesBothPens) {
    UWORD pattern[] = {0xAAAA, 0x5555};
    // The last argument is the pattern's height as a power of two, so 1 means both words. The top
    // bit is the leftmost pixel: 0xAAAA gives even columns of row 0 the foreground pen, and 0x5555
    // gives it to the odd columns of row 1.
    SetAfPt(&rp, pattern, 1);
    rp.FgPen = 2;  // background pen stays 0 as InitRastPort left it
    rp.BgPen = 5;
    gfx::RectFill(&rp, 0, 0, 31, 15);
    // Going past 2 rows and 16 columns also checks that the pattern repeats both ways.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 18; ++x) EXPECT_EQ(At(x, y), ((x + y) % 2 == 0) ? 2 : 5) << x << "," << y;
}

TEST_F(DrawTest, Jam1PatternLeavesClearBitsAlone) {
    rp.FgPen = 7;
    gfx::RectFill(&rp, 0, 0, 31, 15);
    UWORD pattern[] = {0xF0F0};
    // Height 0 means a single row. 0xF0F0 sets columns 0 to 3 and 8 to 11, so column 4 must keep
    // the 7 from the first fill.
    SetAfPt(&rp, pattern, 0);
    rp.DrawMode = JAM1;
    rp.FgPen = 1;
    gfx::RectFill(&rp, 0, 0, 15, 0);
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(3, 0), 1);
    EXPECT_EQ(At(4, 0), 7);
    EXPECT_EQ(At(8, 0), 1);
}

TEST_F(DrawTest, ComplementInvertsAndMaskLimitsPlanes) {
    rp.FgPen = 0x0F;
    gfx::RectFill(&rp, 0, 0, 3, 0);
    rp.DrawMode = COMPLEMENT;
    gfx::RectFill(&rp, 0, 0, 1, 0);
    EXPECT_EQ(At(0, 0), 0xF0);
    rp.DrawMode = JAM1;
    rp.Mask = 0x01;
    rp.FgPen = 0xFE;
    gfx::RectFill(&rp, 2, 0, 2, 0);  // only bit 0 may change: 0x0F keeps bit 0 cleared to 0
    EXPECT_EQ(At(2, 0), 0x0E);
}

TEST_F(DrawTest, LinePatternFollowsTheCounterAcrossDraws) {
    rp.FgPen = 1;
    rp.BgPen = 2;
    SetDrPt(&rp, 0xF0F0);
    gfx::Move(&rp, 0, 0);
    gfx::Draw(&rp, 5, 0);  // bits 15..10: 1111 00
    gfx::Draw(&rp, 9, 0);  // corner not drawn again; bits 9..6: 0011
    // The first Draw takes six pattern bits and the second four. If the corner at x = 5 were drawn
    // again, the pattern would run one bit ahead and x = 7 would get pen 1.
    const UBYTE want[] = {1, 1, 1, 1, 2, 2, 2, 2, 1, 1};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(At(x, 0), want[x]) << x;
}

TEST_F(DrawTest, FirstDotIsSkippedWithoutFrstDot) {
    rp.FgPen = 4;
    // Complementing a pixel twice restores it, so a corner drawn by both lines would read 0
    // instead of 0xFF.
    rp.DrawMode = COMPLEMENT;
    gfx::Move(&rp, 0, 2);
    gfx::Draw(&rp, 4, 2);
    gfx::Draw(&rp, 4, 6);  // shares (4,2) with the first line
    EXPECT_EQ(At(4, 2), 0xFF);
    EXPECT_EQ(At(4, 3), 0xFF);
}

TEST_F(DrawTest, DiagonalLineAndPixels) {
    rp.FgPen = 9;
    gfx::Move(&rp, 0, 0);
    gfx::Draw(&rp, 3, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(i, i), 9);
    EXPECT_EQ(gfx::WritePixel(&rp, 31, 15), 0);
    EXPECT_EQ(gfx::WritePixel(&rp, 32, 0), -1);
    EXPECT_EQ(gfx::ReadPixel(&rp, 31, 15), 9);
    EXPECT_EQ(gfx::ReadPixel(&rp, -1, 0), -1);
}

TEST(BlitTest, MintermsCombineSourceAndDestination) {
    BitMap* src = gfx::AllocBitMap(4, 1, 8, BMF_CLEAR, nullptr);
    BitMap* dst = gfx::AllocBitMap(4, 1, 8, BMF_CLEAR, nullptr);
    // The minterm's high bits select source/destination pairs: 0x80 both set, 0x40 source only,
    // 0x20 destination only, 0x10 neither. With 0x0C and 0x0A, 0x60 is an exclusive or and gives
    // 0x06.
    struct Case {
        ULONG minterm;
        UBYTE want;
    } cases[] = {{0xC0, 0x0C}, {0x30, 0xF3}, {0x60, 0x06}, {0x80, 0x08}, {0xE0, 0x0E}, {0x50, 0xF5}};
    for (const Case& c : cases) {
        src->Planes[0][0] = 0x0C;
        dst->Planes[0][0] = 0x0A;
        EXPECT_EQ(gfx::BltBitMap(src, 0, 0, dst, 0, 0, 1, 1, c.minterm, 0xFF), 8);
        EXPECT_EQ(dst->Planes[0][0], c.want) << std::hex << c.minterm;
    }
    gfx::FreeBitMap(src);
    gfx::FreeBitMap(dst);
}

TEST(BlitTest, ClipsAtEdgesAndHandlesOverlap) {
    BitMap* bm = gfx::AllocBitMap(8, 8, 8, BMF_CLEAR, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) gfx::PixelRow(bm, y)[x] = static_cast<UBYTE>(y * 8 + x);
    // The copy shrinks to 7 by 7. Pixel (7,7) must get the old (6,6), which is 54; a plain forward
    // copy would carry the 0 from (0,0) all the way down the diagonal.
    gfx::BltBitMap(bm, 0, 0, bm, 1, 1, 8, 8, 0xC0, 0xFF);  // overlapping, clipped
    EXPECT_EQ(gfx::PixelRow(bm, 1)[1], 0);
    EXPECT_EQ(gfx::PixelRow(bm, 7)[7], 6 * 8 + 6);
    // Column 9 lies beyond the 8-pixel width, so nothing is copied and the plane count returned is
    // 0, not 8.
    EXPECT_EQ(gfx::BltBitMap(bm, 0, 0, bm, 9, 0, 2, 2, 0xC0, 0xFF), 0);
    gfx::FreeBitMap(bm);
}

}  // namespace
