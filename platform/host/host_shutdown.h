// The host's orderly shutdown of the machine (SIGTERM): what the host ends
// itself before it tells the program, so that the program can quit at
// once without being refused by work the host still holds open.
#pragma once

namespace host {

// Marks the shutdown (HostShutdownRequested), ends the bridge's prints
// (their clients hear that the machine ends) and answers every open
// requester with its rightmost, cautious button and every file requester
// with Cancel. Repeated, it does nothing more. Not under the kernel lock.
void BeginHostShutdown();

}  // namespace host
