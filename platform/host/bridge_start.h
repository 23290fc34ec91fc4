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
// answer.
bool ServeStart(const std::vector<std::string>& fields, bool* ok, std::string* text);

// The host's side: hands `line` to the machine at the socket `socketPath`
// and waits for the copy's end. TRUE with its result in *result; FALSE
// with the reason in *why when the machine cannot be reached or refused.
bool HandOverStart(const std::string& socketPath, const std::string& line, LONG* result, std::string* why);

}  // namespace bridge
