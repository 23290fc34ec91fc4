// DELCOM: the user's command that disposes of a printed spool file.
#pragma once

#include "platform/types.h"

#define DELETE_TEMPLATE_SIZE 64  // 63 characters
#define DELETE_COMMAND_SIZE 256  // 255 characters

// The command of `commandTemplate` for the spool file `fileName` into
// `command` (DELETE_COMMAND_SIZE bytes): its first "%s" becomes the file's
// path quoted for /bin/sh, every other character stays as it is. FALSE
// when the template or the command is too long.
//
// Note: the command runs on the host, in the program's current directory,
// which is the spool drawer; the file's name is its host path there, so a
// drawer given through an assign such as T: still works. A job name comes
// from outside, so the path goes in single quotes (an embedded quote as
// '\'') instead of double quotes, in which $(...) and backquotes would run.
BOOL BuildDeleteCommand(CONST_STRPTR commandTemplate, CONST_STRPTR fileName, STRPTR command);

// The signal of the commands' ends while one runs or has ended unheard,
// else 0; a source of the main loop (main task only).
extern ULONG deleteSignal;

// Starts DELCOM for `fileName` with input from NIL: on a process of its
// own and returns; the command's end comes to the main loop, which deletes
// the file when the command failed. A command that cannot be built, or
// started, fails at once. A command that succeeds has disposed of the file
// itself.
void RunDeleteCommand(CONST_STRPTR commandTemplate, CONST_STRPTR fileName);
// The main loop's handler of deleteSignal: every command that has ended.
void DeleteCommandsEnded();
// Waits for the commands still running, for the program's end.
void EndDeleteCommands();
