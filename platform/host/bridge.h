// The host bridge: how Linux programs reach the running machine. A Unix
// socket in the root serves spoolctl (bridge_protocol.h); when host.conf
// says so, a raw print port on 127.0.0.1 takes print data as a network
// printer does, one job per connection. Started by the host entry once the
// machine runs, stopped before it shuts down; tests start it themselves.
#pragma once

#include <string>

namespace bridge {

// FALSE (with a message on stderr) when the socket cannot be served, for
// example because another machine serves this root.
bool StartBridge();
void StopBridge();

// The host path of the bridge's socket.
std::string BridgeSocketPath();

}  // namespace bridge
