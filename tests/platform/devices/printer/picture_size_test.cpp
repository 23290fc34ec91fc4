// The printed size of a picture: each way of giving the destination, the
// aspect, integer scaling and the limits of the paper and the preferences.
#include "devices/printer/picture_size.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    const char* what;
    LONG columns;
    LONG rows;
    UWORD special;
    UBYTE scaling;
    UWORD maxWidth;  // tenths of an inch
    ULONG width;
    ULONG height;
};

// A source of 40 × 20 pixels at 100 dpi on A4, whose printable area is
// 776 × 1119 dots (8.268 × 11.693 inches less half an inch each way).
const SizeCase kCases[] = {
    {"one dot a pixel", 0, 0, 0, SCALE_FRACTION, 0, 40, 20},
    {"dots, rows in proportion", 100, 0, 0, SCALE_FRACTION, 0, 100, 50},
    {"columns in proportion", 0, 30, 0, SCALE_FRACTION, 0, 60, 30},
    {"both given, stretched", 100, 100, 0, SCALE_FRACTION, 0, 100, 100},
    {"both given, aspect kept", 100, 100, SPECIAL_ASPECT, SCALE_FRACTION, 0, 100, 50},
    {"thousandths of an inch", 2000, 0, SPECIAL_MILCOLS, SCALE_FRACTION, 0, 200, 100},
    {"full width", 0, 0, SPECIAL_FULLCOLS, SCALE_FRACTION, 0, 776, 388},
    {"full page, aspect kept", 0, 0, SPECIAL_FULLCOLS | SPECIAL_FULLROWS | SPECIAL_ASPECT, SCALE_FRACTION, 0, 776, 388},
    {"half the width", LONG(0x7FFFFFFF), 0, SPECIAL_FRACCOLS, SCALE_FRACTION, 0, 387, 193},
    {"integer scaling rounds down", 130, 0, 0, SCALE_INTEGER, 0, 120, 60},
    {"integer scaling of a smaller size", 30, 0, 0, SCALE_INTEGER, 0, 30, 15},
    {"too wide shrinks in proportion", 2000, 100, 0, SCALE_FRACTION, 0, 776, 38},
    {"the preferences' limit", 0, 0, SPECIAL_FULLCOLS, SCALE_FRACTION, 30, 300, 150},
};

TEST(PictureSize, EachWayOfGivingTheSize) {
    for (const SizeCase& c : kCases) {
        IODRPReq request{};
        request.io_SrcWidth = 40;
        request.io_SrcHeight = 20;
        request.io_DestCols = c.columns;
        request.io_DestRows = c.rows;
        request.io_Special = c.special;
        Preferences preferences{};
        preferences.PaperSize = PAPER_A4;
        preferences.PrintScaling = c.scaling;
        preferences.PrintMaxWidth = c.maxWidth;
        printer::Dots dots = printer::PictureSize(request, preferences, 100);
        EXPECT_EQ(dots.width, c.width) << c.what;
        EXPECT_EQ(dots.height, c.height) << c.what;
    }
}

}  // namespace
