// One connection to the LPD input, from its daemon command to its end
// (docs/lpd.md). A job is printed only once LPD has confirmed it whole:
// its control file and every data file it names came with all their
// announced bytes and their NULs. Any other end drops the job, with a
// line on standard error; nothing of it is printed.
#pragma once

#include <functional>
#include <string>

namespace bridge {

// How the session waits for the client: TRUE once `fd` has something to
// read (or has closed), FALSE with the reason in *why when the connection
// is to end now (the client stayed silent too long, the machine stops).
using LpdWait = std::function<bool(int fd, std::string* why)>;

// What the session asks of the program: the queue's listing for "send
// queue state" (short or long); FALSE with the reason when the program
// does not answer.
using LpdQueueState = std::function<bool(bool longForm, std::string* listing, std::string* error)>;

// Serves the connection `fd` to its end and closes it. `source` names the
// peer in the lines on standard error ("127.0.0.1:1023").
void ServeLpdSession(int fd, const std::string& source, const LpdWait& wait, const LpdQueueState& queueState);

}  // namespace bridge
