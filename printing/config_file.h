// The configuration file: the printer commands of the Commands menu, each
// a name and a command text, one logical line "name:command" each.
//
// Reading rules, character by character: the name is what comes before
// the entry's first ':' (blanks kept, tabs dropped, 30 characters at
// most); the command is what follows up to the newline, blanks and tabs
// dropped and further ':' kept (1024 characters at most); "//" starts a
// comment to the end of the line, a single '/' is a character; a
// backslash drops itself and the rest of its line, so that the entry goes
// on in the next one; an entry ends only at a newline, and a line without
// ':' leaves its characters at the start of the next entry's name.
#pragma once

#include "platform/exec.h"

#define COMMAND_NAME_LENGTH 30
#define COMMAND_TEXT_LENGTH 1024

struct CommandEntry {
    struct MinNode node;
    char name[COMMAND_NAME_LENGTH + 1];
    char command[1];  // the command text, as long as needed, NUL-terminated
};

// The entries in file order, from the program's pool; NULL before a file
// was read. Written by config_file.cpp; main task only.
extern struct MinList* commandList;
extern LONG commandCount;

// Reads the file at `path` (relative to the current directory) into
// commandList. A file that cannot be opened keeps the old list; running
// out of memory keeps the entries read so far. Both are shown as
// "Configfile error" with the DOS error, and give FALSE.
BOOL ReadConfigFile(CONST_STRPTR path);

// Frees every entry and the list; commandCount is 0.
void FreeCommandList();
