// Tells a service manager how the machine is doing, through the socket it
// names in NOTIFY_SOCKET (the notify protocol of systemd's Type=notify
// services: one datagram of "KEY=VALUE" lines). Without one it does nothing.
#pragma once

namespace host {

// Sends `state`, for example "READY=1" or "STOPPING=1"; FALSE when a
// service manager asked for word and did not get it.
bool NotifyServiceManager(const char* state);

}  // namespace host
