// The LPD input: its host.conf settings, its listener, and its answer to
// "send queue state" from the program's public port.
#include "host/lpd_server.h"

#include <string>

#include "host/bridge_port.h"
#include "host/lpd_queue_state.h"
#include "host/lpd_session.h"
#include "host/port_listener.h"
#include "host/port_settings.h"

namespace bridge {

namespace {

const int defaultPort = 515;
// The program's public port and its command that lists the queue
// (docs/command-port.md); the platform knows the program by these alone.
const char* const programPort = "SPOOLSTEWARD";
const char* const listCommand = "jobs long";  // with each job's owner, through the relay

PortListener* listener = nullptr;

bool QueueState(bool longForm, std::string* listing, std::string* error) {
    std::string reply, failure;
    if (!AskPublicPort(programPort, listCommand, reply, failure)) {
        *error = "the queue is not available";
        return false;
    }
    *listing = lpd::FormatQueueState(HostQueueListing(programPort, reply), longForm);
    return true;
}

void Serve(PortConnection* connection) {
    ServeLpdSession(connection, &QueueState);
}

}  // namespace

bool StartLpdInput() {
    int port = PortSetting("lpdport", defaultPort);
    if (!port) return true;
    listener = StartPortListener("lpd", port, PortLimitsSetting("lpdport"), &Serve);
    return listener != nullptr;
}

void StopLpdInput() {
    StopPortListener(listener);
    listener = nullptr;
}

}  // namespace bridge
