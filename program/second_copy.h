// A second copy of the program in the same machine.
//
// Note: the machine loads the program once and every copy shares its
// data, so a copy started while another runs must leave that data alone.
// It goes no further than the rule that ends it anyway: a broker of the
// program's name, refused as a duplicate, which tells the running copy to
// show its window.
#pragma once

#include "platform/dos.h"

// Whether this copy is the only one and may use the program's data; it
// then holds it until ReleaseProgramData.
bool ClaimProgramData();
void ReleaseProgramData();

// The second copy's whole run: RETURN_OK when the running copy was told,
// RETURN_FAIL when it could not be (it has no broker yet, or no memory)
// or when the copy's own arguments do not fit the template.
LONG RunSecondCopy();
