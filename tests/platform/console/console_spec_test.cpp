// Window descriptions of console names, as programs write them.
#include "console/console_spec.h"

#include <gtest/gtest.h>

namespace {

// A table of description strings and the ConsoleSpec each must parse into, run by one test that
// calls ParseConsoleSpec for every row. The first four slash-separated fields are numbers, the
// fifth is the title and what follows are options in any order. Success or refusal is settled
// before a field is looked at.
struct SpecCase {
    const char* description;
    bool ok;
    LONG left, top, width, height;
    const char* title;
    bool close, autoOpen, wait;
    const char* screen;
};

TEST(ConsoleSpec, ReadsPositionSizeTitleAndOptions) {
    // Empty and absent numbers both come out as -1: "////Untitled size/auto" has four empty ones,
    // "5/6" lacks the last two. NOSIZE and INACTIVE are accepted without changing a field checked
    // here.
    const SpecCase cases[] = {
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
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.description);
        console::ConsoleSpec spec;
        ASSERT_EQ(console::ParseConsoleSpec(c.description, &spec), c.ok);
        // After a refusal the contents of spec are not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(spec.left, c.left);
        EXPECT_EQ(spec.top, c.top);
        EXPECT_EQ(spec.width, c.width);
        EXPECT_EQ(spec.height, c.height);
        EXPECT_EQ(spec.title, c.title);
        EXPECT_EQ(spec.closeGadget, c.close);
        EXPECT_EQ(spec.autoOpen, c.autoOpen);
        EXPECT_EQ(spec.waitForClose, c.wait);
        EXPECT_EQ(spec.screen, c.screen);
    }
}

}  // namespace
