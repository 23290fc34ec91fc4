// The commands of the command port: one line in, one answer out. The
// protocol, with every command's arguments, answer and errors, is
// docs/command-port.md.
//
// A line is words separated by blanks; a word that holds blanks goes in
// double quotes, inside which *" stands for a quote and ** for a star.
// A job is named by its spool file name (never a path) or by its position
// in the list, counted from 1 with the next-job marker among the entries,
// as the window's list shows them.
#pragma once

#include "platform/dos.h"

// An answer as it grows: its text in memory from AllocVec (lines
// separated by newlines), and its result, RETURN_OK or RETURN_ERROR.
struct PortReply {
    STRPTR text = nullptr;
    ULONG length = 0;
    ULONG size = 0;
    BOOL failed = FALSE;  // memory ran short: the answer says so instead
    LONG result = RETURN_ERROR;
};

// Adds `text` to the answer.
void AddReply(struct PortReply* reply, CONST_STRPTR text);
// The answer's text for the message, now the receiver's to free with
// FreeVec; NULL for none. A reply short of memory becomes a failure.
STRPTR TakeReplyText(struct PortReply* reply);
// Frees the text and empties the answer.
void FreeReply(struct PortReply* reply);

// Carries out `line` and puts its answer in `reply`. A quit carried out
// does not return: its answer is given at the take-down.
void RunPortCommand(CONST_STRPTR line, struct PortReply* reply);
// As RunPortCommand while the requester `dialog` is open: a command that
// only reads (the listings, the schedule shown, help) is carried out, one
// that would change something is refused naming the requester.
void RunPortCommandBehind(CONST_STRPTR line, CONST_STRPTR dialog, struct PortReply* reply);
