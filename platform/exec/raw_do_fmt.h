// exec's formatter: turns a format string and a stream of argument slots
// into characters, handed one by one to a PutChProc or stored in a buffer.
#pragma once

#include "platform/exec.h"

namespace exec {

// Formats `formatString` with the RawDoFmtArg slots at `dataStream`.
//
// A conversion is %[-][0][width][.limit][l]type. Types: d, D (signed), u,
// U (unsigned), x, X (hex, lower and upper case), s (string, NULL prints
// nothing), c (character), and %% for a percent sign. Without 'l' a number
// is the slot's low 16 bits, with 'l' its low 32 bits. The limit cuts a
// string to at most that many characters. A conversion of any other type
// is printed as it stands and takes no argument.
//
// Every character, the closing NUL included, goes to putChProc(ch,
// putChData), or, when putChProc is NULL, into the buffer at putChData.
// Returns the address just past the last slot read.
APTR RawDoFmt(CONST_STRPTR formatString, APTR dataStream, PutChProc putChProc, APTR putChData);

}  // namespace exec
