// The samples of a PostScript image as a level 2 interpreter reads them
// through `/ASCII85Decode filter` and then `/LZWDecode filter` or
// `/RunLengthDecode filter`: packed, then written as ASCII85 text (five
// characters for four bytes, lines of about 250), which passes any channel
// to the printer. LZW packs the grain of 8-bit samples (a photograph, a
// gradient) that runs miss; runs pack black and white. Bytes that are
// packed already (a JPEG for `/DCTDecode`) go as ASCII85 alone. Where
// the channel passes every byte the packed bytes go as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace printer {

enum class Packing { Runs, Lzw, None };

class ImageDataEncoder {
public:
    // Begins the data of an image packed that way, written as ASCII85
    // text, or with `binary` as the packed bytes themselves.
    void Begin(Packing packing, bool binary);
    // The next `count` samples; a run never reaches past them, LZW's
    // strings do.
    void Add(const UBYTE* samples, size_t count, std::string& out);
    // The end of both filters' data.
    void Finish(std::string& out);

private:
    void AddRuns(const UBYTE* samples, size_t count, std::string& out);
    void AddLzw(const UBYTE* samples, size_t count, std::string& out);
    void Code(UWORD code);
    void ClearTable();
    void Copied(const UBYTE* bytes, size_t count, std::string& out);
    void Packed(const UBYTE* bytes, size_t count, std::string& out);
    static void Digits(const UBYTE* four, char* digits);
    char* Encoded(const UBYTE* four, char* text);

    UBYTE group_[4] = {};
    Packing packing_ = Packing::Runs;
    bool binary_ = false;
    int filled_ = 0;
    int column_ = 0;
    // LZW: the string read so far (its code, or -1 before the first
    // byte), the next code to add, the width of codes and the bits not
    // yet a whole byte. The table has an entry for every string's code
    // and the byte that follows it (4 MB): the code of that string and the
    // table's generation, so that a clear empties it at no cost.
    int string_ = -1;
    int next_ = 0;
    int width_ = 0;
    ULONG bits_ = 0;
    int pending_ = 0;
    uint32_t generation_ = 0;
    std::vector<uint32_t> entries_;
    std::vector<UBYTE> codeBytes_;  // the codes packed since the last text
};

}  // namespace printer
