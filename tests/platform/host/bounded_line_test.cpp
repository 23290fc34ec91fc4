// Bounded lines from a buffer that fills piece by piece: a line comes
// whole however its bytes arrive, one past the bound is refused, and the
// end of the data within a line says so with what came.
#include "host/bounded_line.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

struct Pieces {
    std::deque<std::string> pieces;
    std::vector<char> buffer = std::vector<char>(16);
    size_t begin = 0, end = 0;

    bool Fill() {
        if (pieces.empty()) return false;
        std::string piece = pieces.front();
        pieces.pop_front();
        std::copy(piece.begin(), piece.end(), buffer.begin());
        begin = 0;
        end = piece.size();
        return true;
    }
    bridge::LineEnd Read(std::string* line, size_t max) {
        return bridge::ReadBoundedLine(buffer, begin, end, max, line, [this] { return Fill(); });
    }
};

TEST(BoundedLine, ALineComesWholeHoweverItsBytesArrive) {
    struct Case {
        std::deque<std::string> pieces;
        bridge::LineEnd end;
        std::string line;
    } cases[] = {
        {{"one\ntwo\n"}, bridge::LineEnd::Line, "one"},
        {{"o", "ne", "\n"}, bridge::LineEnd::Line, "one"},
        {{"\n"}, bridge::LineEnd::Line, ""},
        {{"0123456789"}, bridge::LineEnd::TooLong, "0123456789"},
        {{"01234", "567\n"}, bridge::LineEnd::Line, "01234567"},
        {{"cut"}, bridge::LineEnd::NoMore, "cut"},
        {{}, bridge::LineEnd::NoMore, ""},
    };
    for (const Case& c : cases) {
        Pieces source{c.pieces};
        std::string line = "stale";
        EXPECT_EQ(source.Read(&line, 8), c.end) << c.line;
        EXPECT_EQ(line, c.line);
    }
}

TEST(BoundedLine, TheNextLineStartsAfterTheLineFeed) {
    Pieces source{{"one\ntw", "o\n"}};
    std::string line;
    ASSERT_EQ(source.Read(&line, 8), bridge::LineEnd::Line);
    ASSERT_EQ(source.Read(&line, 8), bridge::LineEnd::Line);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(source.Read(&line, 8), bridge::LineEnd::NoMore);
}

TEST(BoundedLine, ALongLineIsRefusedWithItsBound) {
    EXPECT_EQ(bridge::LineTooLongText(1024), "a line longer than 1024 bytes");
}

}  // namespace
