// Reading and writing a small text file of the machine (preferences under ENV:,
// catalogs under LOCALE:) through dos.library, as a program would, so
// that assigns and case-insensitive names work as everywhere else.
#pragma once

#include <string>

#include "platform/types.h"

namespace prefs {

// Appends the DOS file `name` whole to `contents`; FALSE when it cannot be
// opened or read. The caller's IoErr is left as it was.
bool ReadDosTextFile(CONST_STRPTR name, std::string& contents);

// Replaces the DOS file `name` with `contents` whole, or leaves it as it
// was: the text goes to a new file beside it, which then takes its name.
// Its drawer is made when missing. FALSE with IoErr set on failure.
bool WriteDosTextFile(CONST_STRPTR name, const std::string& contents);

}  // namespace prefs
