// Typing into a console: the line's editing and what each key hands on.
#include "console/console_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/exec.h"
#include "platform/inputevent.h"

namespace {

// Keys go into a LineInput through Key, whose result tells what to echo, which break signals to
// send and whether input ended. Finished lines stay in the object until Take copies them out, so
// each test types first and takes afterwards.
std::string TakeAll(console::LineInput& input, LONG length = 100) {
    char buffer[100];
    return std::string(buffer, static_cast<size_t>(input.Take(buffer, length)));
}

TEST(ConsoleLine, ReturnHandsOnTheEditedLineWithItsEcho) {
    console::LineInput input;
    EXPECT_EQ(input.Key("ab", 2, 0).echo, "ab");
    // Step back, blank the character, step back again: the cursor ends where "b" stood.
    EXPECT_EQ(input.Key("\b", 1, 0).echo, "\b \b");
    EXPECT_EQ(input.Key("c", 1, 0).echo, "c");
    EXPECT_FALSE(input.HasLine());
    EXPECT_EQ(input.Key("\r", 1, 0).echo, "\n");
    ASSERT_TRUE(input.HasLine());
    EXPECT_EQ(TakeAll(input), "ac\n");
    EXPECT_FALSE(input.HasLine());
}

TEST(ConsoleLine, ABackspaceOnAnEmptyLineEchoesNothing) {
    console::LineInput input;
    EXPECT_EQ(input.Key("\b", 1, 0).echo, "");
}

TEST(ConsoleLine, AReadTakesOneLineAtMostAndTheRestLater) {
    console::LineInput input;
    // One call may carry many characters; these eight hold two Returns and so make two lines.
    input.Key("one\rtwo\r", 8, 0);
    EXPECT_EQ(TakeAll(input, 2), "on");
    // The rest of "one\n" comes alone, although "two\n" is ready too.
    EXPECT_EQ(TakeAll(input), "e\n");
    EXPECT_EQ(TakeAll(input), "two\n");
}

TEST(ConsoleLine, ControlKeysGiveEndOfFileAndBreaks) {
    console::LineInput input;
    EXPECT_TRUE(input.Key("\\", 1, IEQUALIFIER_CONTROL).endOfFile);
    EXPECT_FALSE(input.Key("\\", 1, 0).endOfFile);
    EXPECT_EQ(input.Key("\x03", 1, IEQUALIFIER_CONTROL).breaks, SIGBREAKF_CTRL_C);
    EXPECT_EQ(input.Key("\x06", 1, IEQUALIFIER_CONTROL).breaks, SIGBREAKF_CTRL_F);
    EXPECT_EQ(TakeAll(input), "");
    input.Key("\r", 1, 0);
    EXPECT_EQ(TakeAll(input), "\\\n");  // the plain backslash was typed
}

}  // namespace
