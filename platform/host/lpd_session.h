// One connection to the LPD input, from its daemon command to its end
// (docs/lpd.md). A job is printed only once LPD has confirmed it whole:
// its control file and every data file it names came with all their
// announced bytes and their NULs. Any other end drops the job, with a
// line on standard error; nothing of it is printed.
#pragma once

#include <functional>
#include <string>

namespace bridge {

struct PortConnection;

// What the session asks of the program: the queue's listing for "send
// queue state" (short or long); FALSE with the reason when the program
// does not answer.
using LpdQueueState = std::function<bool(bool longForm, std::string* listing, std::string* error)>;

// Serves a connection of the LPD input's port listener (port_listener.h)
// to its end; the listener closes it.
void ServeLpdSession(PortConnection* connection, const LpdQueueState& queueState);

}  // namespace bridge
