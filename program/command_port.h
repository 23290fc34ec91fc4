// The program's public command port, "SPOOLSTEWARD": other tasks of the
// machine, and outside clients through the host bridge, send it command
// lines in CommandMessages (platform/command_message.h); the main task
// carries each out between the window's events and replies it. The
// commands and their answers are in docs/command-port.md and
// port_commands.h.
//
// Design notes. The port is Absent (before start-up made it, after the
// take-down, or when another program holds the name), Open (its signal,
// commandSignal, in the main loop's wait mask), and, while the main task
// carries out one command, Serving (inService is that message). While a
// requester is open the port is served from inside it, each message
// answered at once and never in service. The
// take-down removes the port first, so no sender can put another message,
// and then answers the one in service (a quit ends the program from
// inside its command) and every message still waiting.
#pragma once

#include "platform/types.h"

#define COMMAND_PORT_NAME "SPOOLSTEWARD"

// The port's signal; 0 while it is absent. command_port.cpp, main task
// only.
extern ULONG commandSignal;

// Makes and adds the port. FALSE when memory is short; TRUE without a
// port when another program's port has the name.
BOOL CreateCommandPort();
// Removes the port and answers every message it holds; nothing when it
// is absent.
void RemoveCommandPort();
// Carries out and replies every message waiting at the port.
void HandleCommandPort();
