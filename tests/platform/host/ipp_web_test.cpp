// The IPP printer's web resources: an icon of each size it lists, a PNG
// of that size, and a page about the printer; nothing at other paths.
#include "host/ipp_web.h"

#include <gtest/gtest.h>

#include "platform/types.h"

namespace {

// The width and height a PNG's header gives.
std::pair<ULONG, ULONG> PngSize(const std::string& png) {
    auto number = [&png](size_t at) {
        return ULONG(UBYTE(png[at])) << 24 | ULONG(UBYTE(png[at + 1])) << 16 | ULONG(UBYTE(png[at + 2])) << 8 |
               UBYTE(png[at + 3]);
    };
    return png.size() > 24 && png.compare(12, 4, "IHDR") == 0 ? std::make_pair(number(16), number(20))
                                                              : std::make_pair(ULONG(0), ULONG(0));
}

TEST(IppWeb, EachIconIsAPngOfItsSize) {
    for (int side : ipp::kPrinterIconSides) {
        ipp::WebAnswer answer;
        ASSERT_TRUE(ipp::WebResource(ipp::PrinterIconPath(side), &answer)) << side;
        EXPECT_EQ(answer.contentType, "image/png");
        EXPECT_EQ(answer.body.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
        EXPECT_EQ(PngSize(answer.body), std::make_pair(ULONG(side), ULONG(side)));
    }
}

TEST(IppWeb, ThePageIsThereAndNothingElse) {
    ipp::WebAnswer answer;
    ASSERT_TRUE(ipp::WebResource("/", &answer));
    EXPECT_EQ(answer.contentType, "text/html; charset=utf-8");
    EXPECT_NE(answer.body.find("<h1>Spoolsteward</h1>"), std::string::npos);
    for (const char* path : {"/icon-49.png", "/icon-48.png/", "/../etc/passwd", "", "/ipp/print"})
        EXPECT_FALSE(ipp::WebResource(path, &answer)) << path;
}

}  // namespace
