// The bridge's program start: a second host start of the program on a
// root whose machine runs hands its arguments over instead of booting a
// machine of its own.
//
//   start LINE    starts the machine's program once more, as a shell
//                 starts it, with LINE (the host arguments as one
//                 argument line, without its newline); the answer comes
//                 when that copy has ended: "ok" with its result; refused
//                 until the machine's own copy serves (HostProgramReady)
//
// The program is always the machine's own: LINE is only what it reads as
// its arguments, and only peers of the machine's user are served.
#pragma once

#include <string>
#include <vector>

#include "platform/exec.h"

namespace bridge {

// The program the host entry runs, named `name`, with its entry.
void SetHostProgram(CONST_STRPTR name, LONG (*entry)());

// False when `fields` is no start request; else *ok and *text hold the
// answer. The copy's console is the host descriptor `terminal` that came
// with the request (a copy of it), else the machine's own terminal.
bool ServeStart(const std::vector<std::string>& fields, int terminal, bool* ok, std::string* text);

// The host's side: hands `line` and its standard output, the copy's
// console, to the machine at the socket `socketPath` and waits for the
// copy's end. TRUE with its result in *result; FALSE
// with the reason in *why when the machine cannot be reached or refused.
bool HandOverStart(const std::string& socketPath, const std::string& line, LONG* result, std::string* why);

}  // namespace bridge
