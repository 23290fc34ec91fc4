// The chunks of an IFF FORM (ILBM pictures, 8SVX sounds): big-endian
// lengths, each chunk padded to an even size.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace datatypes {

inline ULONG BigLong(const UBYTE* p) {
    return (ULONG(p[0]) << 24) | (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) | p[3];
}
inline UWORD BigWord(const UBYTE* p) {
    return static_cast<UWORD>((p[0] << 8) | p[1]);
}

struct IffChunk {
    ULONG id;
    const UBYTE* data;
    size_t size;  // what the file holds of it: a cut last chunk is shorter than its length says
};

// The chunks of a FORM of `formType`; false when the bytes are no such
// FORM. The walk stops at the FORM's end or the file's, whichever is first.
bool ReadIffForm(const UBYTE* data, size_t size, ULONG formType, std::vector<IffChunk>* chunks);

// The first chunk `id`, or NULL.
const IffChunk* FindChunk(const std::vector<IffChunk>& chunks, ULONG id);

}  // namespace datatypes
