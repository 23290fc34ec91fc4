// The samples of a PostScript image as a level 2 interpreter reads them
// through `/ASCII85Decode filter /RunLengthDecode filter`: packed into
// runs, then written as ASCII85 text (five characters for four bytes,
// lines of about 75), which passes any channel to the printer. Without
// runs, bytes that are packed already (a JPEG for `/DCTDecode`) go as
// ASCII85 alone.
#pragma once

#include <string>

#include "platform/types.h"

namespace printer {

class ImageDataEncoder {
public:
    // Begins the data of an image; with `runs` FALSE the bytes go unpacked.
    void Begin(bool runs);
    // The next `count` samples; a run never reaches past them.
    void Add(const UBYTE* samples, size_t count, std::string& out);
    // The end of both filters' data.
    void Finish(std::string& out);

private:
    void Copied(const UBYTE* bytes, size_t count, std::string& out);
    void Packed(const UBYTE* bytes, size_t count, std::string& out);
    static void Digits(const UBYTE* four, char* digits);
    char* Encoded(const UBYTE* four, char* text);

    UBYTE group_[4] = {};
    bool runs_ = true;
    int filled_ = 0;
    int column_ = 0;
};

}  // namespace printer
