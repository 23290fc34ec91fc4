// Host text into the machine's text: UTF-8 into Latin-1, piece by piece,
// for documents that arrive in chunks. A character Latin-1 has becomes
// its byte; one it lacks becomes '?', one visible substitute for the
// whole character, never its bytes read as two wrong characters. A byte
// that starts no valid UTF-8 sequence is Latin-1 already and stays.
#pragma once

#include <string>

namespace bridge {

class Latin1Text {
public:
    // The Latin-1 of `utf8`, a piece of the text; a sequence cut at its
    // end is kept for the next piece.
    std::string Add(const std::string& utf8);
    // What is left at the text's end: a cut sequence's bytes, as they are.
    std::string End();

private:
    std::string pending_;
};

}  // namespace bridge
