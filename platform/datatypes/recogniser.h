// Which data type a file is, by its first bytes: never by its name.
#pragma once

#include <cstddef>

#include "platform/datatypes.h"

namespace datatypes {

// The most of a file's first bytes that the recogniser looks at.
const size_t recogniseBytes = 4096;

// The type of the bytes, or NULL when no type knows them. The headers are
// the library's own and live as long as the machine.
const DataTypeHeader* Recognise(const UBYTE* data, size_t size);

// The type ids of dth_ID.
#define DTID_PNG MAKE_ID('p', 'n', 'g', ' ')
#define DTID_JPEG MAKE_ID('j', 'p', 'e', 'g')
#define DTID_GIF MAKE_ID('g', 'i', 'f', ' ')
#define DTID_BMP MAKE_ID('b', 'm', 'p', ' ')
#define DTID_ILBM MAKE_ID('i', 'l', 'b', 'm')
#define DTID_ASCII MAKE_ID('a', 's', 'c', 'i')
#define DTID_WAVE MAKE_ID('w', 'a', 'v', 'e')
#define DTID_8SVX MAKE_ID('8', 's', 'v', 'x')

}  // namespace datatypes
