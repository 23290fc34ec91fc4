// The console's character grid and its control codes.
#include "console/console_text.h"

#include <algorithm>
#include <cstdlib>

namespace console {

namespace {

constexpr unsigned char kCsi = 0x9B;
constexpr unsigned char kEsc = 0x1B;

}  // namespace

ConsoleText::ConsoleText() {
    // Gives lines_ and changed_ their first row, so that the cursor at 0, 0 is inside the grid
    // from the start.
    Resize(1, 1);
}

// Restores what the other methods rely on: lines_ and changed_ hold rows_ entries, each line is
// columns_ long, and the cursor lies inside the grid.
void ConsoleText::Resize(int columns, int rows) {
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    // Rows go from the top when the cursor's would fall off the bottom.
    if (row_ >= rows_) {
        // With the cursor in row 9 and 5 rows left, the top 5 lines go and the cursor's line ends
        // up as row 4, the last one.
        lines_.erase(lines_.begin(), lines_.begin() + (row_ - rows_ + 1));
        row_ = rows_ - 1;
    }
    lines_.resize(static_cast<size_t>(rows_));
    // New rows start empty here, so this fills them with spaces as well as padding or cutting the
    // old ones.
    for (std::string& line : lines_) line.resize(static_cast<size_t>(columns_), ' ');
    changed_.assign(static_cast<size_t>(rows_), true);
    column_ = std::min(column_, columns_ - 1);
    row_ = std::min(row_, rows_ - 1);
}

void ConsoleText::Write(const char* data, size_t length) {
    for (size_t i = 0; i < length; ++i) Put(static_cast<unsigned char>(data[i]));
}

void ConsoleText::ClearChanged() {
    std::fill(changed_.begin(), changed_.end(), false);
}

bool ConsoleText::TakeBell() {
    bool bell = bell_;
    bell_ = false;
    return bell;
}

// Takes one byte through a small state machine. The state lives in escape_ and parameters_, not in
// Write, so a sequence may be split over two writes.
void ConsoleText::Put(unsigned char c) {
    if (escape_ == Escape::escape) {
        // Only "[" leads on to a CSI sequence; any other byte after ESC is swallowed, and "c"
        // clears as well.
        escape_ = c == '[' ? Escape::csi : Escape::none;
        parameters_.clear();
        if (c == 'c') Clear();
        return;
    }
    if (escape_ == Escape::csi) {
        // A byte from 0x40 to 0x7E ends the sequence; those before it are collected as its
        // parameters.
        if (c >= 0x40 && c <= 0x7E) {
            escape_ = Escape::none;
            Sequence(static_cast<char>(c));
        } else if (parameters_.size() < 32) {
            // Past 32 bytes the parameters are dropped, but the sequence is still read to its
            // final byte, so none of it shows as text.
            parameters_.push_back(static_cast<char>(c));
        }
        return;
    }
    switch (c) {
        case '\n':
            column_ = 0;
            LineFeed();
            break;
        case '\r':
            column_ = 0;
            break;
        case '\b':
            if (column_ > 0) --column_;
            break;
        case '\t':
            // From column 3 or 7 to 8, from 8 to 16, but no further than the last column: a tab
            // does not wrap.
            column_ = std::min((column_ / 8 + 1) * 8, columns_ - 1);
            break;
        case '\f':
            Clear();
            break;
        case '\a':
            bell_ = true;
            break;
        case kEsc:
            escape_ = Escape::escape;
            break;
        case kCsi:
            escape_ = Escape::csi;
            parameters_.clear();
            break;
        default:
            // The other control codes show nothing.
            if (c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0)) Printable(static_cast<char>(c));
            break;
    }
}

void ConsoleText::Printable(char c) {
    lines_[static_cast<size_t>(row_)][static_cast<size_t>(column_)] = c;
    changed_[static_cast<size_t>(row_)] = true;
    // Wraps as soon as the last column is filled, so column_ is a valid index for the next
    // character. In the last row this already scrolls the text.
    if (++column_ == columns_) {
        column_ = 0;
        LineFeed();
    }
}

void ConsoleText::LineFeed() {
    if (row_ + 1 < rows_) {
        ++row_;
        return;
    }
    // The cursor stays in the last row while the text moves up one; as every row now shows
    // something else, all are marked.
    lines_.erase(lines_.begin());
    lines_.emplace_back(static_cast<size_t>(columns_), ' ');
    changed_.assign(static_cast<size_t>(rows_), true);
}

void ConsoleText::Clear() {
    for (int row = 0; row < rows_; ++row) EraseRow(row, 0);
    column_ = row_ = 0;
}

void ConsoleText::EraseRow(int row, int fromColumn) {
    std::string& line = lines_[static_cast<size_t>(row)];
    std::fill(line.begin() + fromColumn, line.end(), ' ');
    changed_[static_cast<size_t>(row)] = true;
}

// The parameter at `index` of "n;m;..."; `fallback` when absent or zero.
int ConsoleText::Parameter(size_t index, int fallback) const {
    // Steps past `index` semicolons: in "5;12" index 1 starts at the "1". atoi then stops at the
    // next semicolon by itself.
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = parameters_.find(';', start);
        if (start == std::string::npos) return fallback;
        ++start;
    }
    int value = std::atoi(parameters_.c_str() + start);
    return value > 0 ? value : fallback;
}

void ConsoleText::Sequence(char final) {
    // A missing or zero count moves by one; the moves stop at the edges and never scroll.
    int n = Parameter(0, 1);
    switch (final) {
        case 'A':
            row_ = std::max(row_ - n, 0);
            break;
        case 'B':
            row_ = std::min(row_ + n, rows_ - 1);
            break;
        case 'C':
            column_ = std::min(column_ + n, columns_ - 1);
            break;
        case 'D':
            column_ = std::max(column_ - n, 0);
            break;
        case 'H':
            // From 1-based to 0-based: "3;10" gives row 2, column 9. Parameter returns at least 1
            // here, so neither goes below 0, and a bare H goes to the top left.
            row_ = std::min(n, rows_) - 1;
            column_ = std::min(Parameter(1, 1), columns_) - 1;
            break;
        case 'J':
            // The cursor's own row goes only from the cursor on, the rows below it whole; the
            // cursor stays.
            EraseRow(row_, column_);
            for (int row = row_ + 1; row < rows_; ++row) EraseRow(row, 0);
            break;
        case 'K':
            EraseRow(row_, column_);
            break;
        default:
            break;
    }
}

}  // namespace console
