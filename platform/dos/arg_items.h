// Reading items of an argument line: blanks separate them, '=' stands on
// its own, and double quotes hold items with blanks, with the escapes *N
// (newline), *E (escape), *" and **. Shared by ReadItem and ReadArgs.
#pragma once

#include <string>

#include "platform/dos.h"

namespace dos {

// Where the characters come from: a buffer (a CSource) or a stream.
class CharSource {
public:
    virtual ~CharSource() = default;
    virtual int Peek() = 0;  // -1 at the end
    virtual int Next() = 0;
};

class BufferSource : public CharSource {
public:
    BufferSource(const char* buffer, LONG length, LONG position) : buffer_(buffer), length_(length), pos_(position) {}
    int Peek() override { return pos_ < length_ ? static_cast<unsigned char>(buffer_[pos_]) : -1; }
    int Next() override { return pos_ < length_ ? static_cast<unsigned char>(buffer_[pos_++]) : -1; }
    LONG Position() const { return pos_; }
    void SetPosition(LONG position) { pos_ = position; }

private:
    const char* buffer_;
    LONG length_;
    LONG pos_;
};

struct ArgItem {
    LONG type = ITEM_NOTHING;  // ITEM_ values; ITEM_ERROR for unmatched quotes
    std::string text;
};

// Reads the next item. With `splitEquals` an unquoted item ends at '='
// (ReadItem's way); without, only a '"' right after '=' ends it, so that
// KEY="value" reads as "KEY=" and the quoted value.
ArgItem ReadArgItem(CharSource& source, bool splitEquals);
void SkipBlanks(CharSource& source);

}  // namespace dos
