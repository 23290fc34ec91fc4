// The walk over an IFF FORM's chunks.
#include "datatypes/iff_chunks.h"

#include <algorithm>

#include "platform/datatypes.h"

namespace datatypes {

bool ReadIffForm(const UBYTE* data, size_t size, ULONG formType, std::vector<IffChunk>* chunks) {
    if (size < 12 || BigLong(data) != MAKE_ID('F', 'O', 'R', 'M') || BigLong(data + 8) != formType) return false;
    // The FORM's length leaves out its own 8-byte header.
    size_t end = std::min<size_t>(size, size_t(BigLong(data + 4)) + 8);
    size_t at = 12;
    // A tail too short for an id and a length ends the walk without failing.
    while (end >= 8 && at <= end - 8) {
        ULONG length = BigLong(data + at + 4);
        size_t start = at + 8;
        size_t held = std::min<size_t>(length, end - start);
        chunks->push_back({BigLong(data + at), data + start, held});
        if (held < length) break;
        // The pad byte is not counted in the length: 5 bytes from 20 put the next chunk at 26.
        at = start + length + (length & 1);
    }
    return true;
}

// The result points into `chunks`, so it holds only while that vector is unchanged.
const IffChunk* FindChunk(const std::vector<IffChunk>& chunks, ULONG id) {
    for (const IffChunk& chunk : chunks) {
        if (chunk.id == id) return &chunk;
    }
    return nullptr;
}

}  // namespace datatypes
