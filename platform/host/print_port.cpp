// The raw print port: its host.conf settings and its connections.
#include "host/print_port.h"

#include <string>

#include "host/port_listener.h"
#include "host/port_settings.h"

namespace bridge {

namespace {

const int defaultPort = 9100;
const ULONG defaultTimeout = 90;
const char* const defaultName = "printport";

PortListener* listener = nullptr;

void Serve(PortConnection* connection) {
    PrintPortConnection(connection, defaultName, "");
}

}  // namespace

bool StartPrintPort() {
    int port = PortSetting("printport", defaultPort);
    if (!port) return true;
    listener = StartPortListener("print port", port, PortTimeoutSetting("printport_timeout", defaultTimeout), &Serve);
    return listener != nullptr;
}

void StopPrintPort() {
    StopPortListener(listener);
    listener = nullptr;
}

}  // namespace bridge
