// Window descriptions of console names, as programs write them.
#include "console/console_description.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a description string with the result its parse must give, and the single test
// walks the table through ParseConsoleDescription. The string is a run of fields split by slashes:
// left, top, width, height, title, then options. The return value is checked first, and the parsed
// fields are compared only for rows that must succeed.
struct DescriptionCase {
    const char* description;
    bool ok;
    LONG left, top, width, height;
    const char* title;
    bool close, autoOpen, wait;
    const char* screen;
};

TEST(ConsoleDescription, ReadsPositionSizeTitleAndOptions) {
    // A number left out reads as -1, so "5/6" gives position 5,6 and size -1,-1, whereas a written
    // -5 is refused. Options match in either case, and SCREEN takes its name with or without a
    // space.
    const DescriptionCase cases[] = {
        {"0/0/640/200/Output", true, 0, 0, 640, 200, "Output", false, false, false, ""},
        {"10/20/300/100/My Title/CLOSE/WAIT", true, 10, 20, 300, 100, "My Title", true, false, true, ""},
        {"////Untitled size/auto", true, -1, -1, -1, -1, "Untitled size", false, true, false, ""},
        {"0/0/400/150//SCREEN Other", true, 0, 0, 400, 150, "", false, false, false, "Other"},
        {"0/0/400/150/T/SCREENOther/close", true, 0, 0, 400, 150, "T", true, false, false, "Other"},
        {"0/0/400/150/T/NOSIZE/INACTIVE", true, 0, 0, 400, 150, "T", false, false, false, ""},
        {"5/6", true, 5, 6, -1, -1, "", false, false, false, ""},
        {"x/0/640/200/Output", false, 0, 0, 0, 0, "", false, false, false, ""},
        {"0/0/-5/200/Output", false, 0, 0, 0, 0, "", false, false, false, ""},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.description);
        console::ConsoleDescription asked;
        ASSERT_EQ(console::ParseConsoleDescription(c.description, &asked), c.ok);
        // The zeros and empty texts in a refused row are only filler and are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(asked.left, c.left);
        EXPECT_EQ(asked.top, c.top);
        EXPECT_EQ(asked.width, c.width);
        EXPECT_EQ(asked.height, c.height);
        EXPECT_EQ(asked.title, c.title);
        EXPECT_EQ(asked.closeGadget, c.close);
        EXPECT_EQ(asked.autoOpen, c.autoOpen);
        EXPECT_EQ(asked.waitForClose, c.wait);
        EXPECT_EQ(asked.screen, c.screen);
    }
}

}  // namespace
