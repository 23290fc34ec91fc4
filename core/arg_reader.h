// The argument reader: the settings from the shell's command line or,
// for a Workbench start, from the tool types of the program's icon, read
// with the one option template into the Settings slots. What it read stays allocated
// for the whole run, because the slots point into it.
#pragma once

#include "platform/dos.h"

struct ArgReader {
    CONST_STRPTR argTemplate;
    CONST_STRPTR extHelp;
    CONST_STRPTR windowSpec;  // the WINDOW tool type's console, or NULL
    intptr_t* options;
    struct RDArgs* rdArgs;
    struct RDArgs* result;
    APTR workPool;
    BPTR window;
    BPTR oldInput;
    BPTR oldOutput;
};

// Fills `reader->options`; 0 or a DOS error code.
LONG ReadArguments(struct Message* startupMessage, struct ArgReader* reader);
// Releases everything; safe after a failed or partial ReadArguments.
void FreeArguments(struct ArgReader* reader);
