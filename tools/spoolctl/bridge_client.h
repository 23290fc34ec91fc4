// spoolctl's side of the bridge: finding the root's socket and asking the
// machine one request.
#pragma once

#include <string>
#include <vector>

namespace spoolctl {

struct Answer {
    bool reached = false;  // a machine answered at all
    bool ok = false;
    std::string text;  // the machine's text, or why none answered
};

// Why the socket of `root` took no connection, from connect's `error`: no
// machine listens there, or this user may not reach it.
std::string WhyNotConnected(int error, const std::string& root);

// Sends one request (its fields, and `fd` unless it is -1) and waits for
// the answer.
Answer Ask(const std::vector<std::string>& fields, int fd = -1);

}  // namespace spoolctl
