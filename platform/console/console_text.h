// The text of a console window: a grid of characters with a cursor, and
// the control codes a program prints into it. It knows nothing of windows
// and pixels; the handler draws the rows it marks as changed.
//
// Codes: line feed (to the start of the next line), carriage return,
// backspace (one column left), tab (to the next multiple of eight), form
// feed (clears the window), bell (noted for the handler to flash), and
// CSI sequences (0x9B or ESC [): A B C D move the cursor, H places it
// (row;column from 1), J erases to the end of the window, K to the end of
// the line; others, such as m (text styles), are read and ignored. ESC c
// clears the window too. A character in the last column wraps to the next
// line; a line feed in the last row scrolls the text up.
#pragma once

#include <string>
#include <vector>

namespace console {

class ConsoleText {
public:
    ConsoleText();

    // A new size keeps what fits, from the top left, but the cursor's row
    // stays: rows above it go when it would fall off the bottom.
    void Resize(int columns, int rows);
    void Write(const char* data, size_t length);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // A row of exactly Columns() characters, spaces where nothing was put.
    const std::string& Row(int row) const { return lines_[static_cast<size_t>(row)]; }
    int CursorColumn() const { return column_; }
    int CursorRow() const { return row_; }

    // Whether a row changed since ClearChanged.
    bool Changed(int row) const { return changed_[static_cast<size_t>(row)]; }
    void MarkChanged(int row) { changed_[static_cast<size_t>(row)] = true; }
    void ClearChanged();
    // Whether a bell came since the last call.
    bool TakeBell();

private:
    enum class Escape { none, escape, csi };

    void Put(unsigned char c);
    void Printable(char c);
    void LineFeed();
    void Clear();
    void EraseRow(int row, int fromColumn);
    void Sequence(char final);
    int Parameter(size_t index, int fallback) const;

    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::string> lines_;
    std::vector<bool> changed_;
    int column_ = 0;
    int row_ = 0;
    bool bell_ = false;
    Escape escape_ = Escape::none;
    std::string parameters_;
};

}  // namespace console
