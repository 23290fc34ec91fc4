// A line read from a connection through a buffer, bounded: the LPD input
// and the IPP printer take their lines so, each up to its LF and never
// longer than the reader allows, however its bytes arrive.
#pragma once

#include <cstring>
#include <string>
#include <vector>

namespace bridge {

enum class LineEnd {
    Line,     // *line holds it, without its LF
    NoMore,   // `fill` brought nothing before the LF; *line holds what came
    TooLong,  // the line passed the bound
};

// Reads a line into *line from the bytes [begin, end) of `buffer`, which
// `fill` refills (setting begin and end; FALSE when nothing more comes)
// whenever they are used up. The bytes taken leave the buffer.
template <typename Fill>
LineEnd ReadBoundedLine(const std::vector<char>& buffer, size_t& begin, size_t& end, size_t max, std::string* line,
                        Fill fill) {
    line->clear();
    for (;;) {
        if (begin == end && !fill()) return LineEnd::NoMore;
        const char* from = buffer.data() + begin;
        auto* lf = static_cast<const char*>(std::memchr(from, '\n', end - begin));
        size_t n = lf ? static_cast<size_t>(lf - from) : end - begin;
        line->append(from, n);
        begin += n + (lf ? 1 : 0);
        if (line->size() > max) return LineEnd::TooLong;
        if (lf) return LineEnd::Line;
    }
}

// Why a line was refused as TooLong.
inline std::string LineTooLongText(size_t max) {
    return "a line longer than " + std::to_string(max) + " bytes";
}

}  // namespace bridge
