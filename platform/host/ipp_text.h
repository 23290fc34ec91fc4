// UTF-8 text made the machine's text (Latin-1), piece by piece as a
// document arrives: a character Latin-1 has becomes its byte, any other,
// and every byte that is no valid UTF-8, becomes one '?', so that a
// character the printer cannot print shows as one visible substitute and
// never as two wrong characters.
#pragma once

#include <string>
#include <string_view>

namespace ipp {

class Latin1Text {
public:
    // The Latin-1 of `piece`; a character cut at the piece's end is
    // completed by the next piece.
    std::string Convert(std::string_view piece);
    // What is left of a cut character at the document's end.
    std::string Finish();

private:
    unsigned long code_ = 0;
    int missing_ = 0;  // continuation bytes the character still needs
    bool twoBytes_ = false;
};

}  // namespace ipp
