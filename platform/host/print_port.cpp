// The raw print port: its host.conf settings and its connections.
#include "host/print_port.h"

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host_conf.h"
#include "host/port_listener.h"
#include "host/print_title.h"

namespace bridge {

namespace {

const int defaultPort = 9100;
const ULONG defaultTimeout = 90;
const char* const defaultName = "printport";

PortListener* listener = nullptr;

// The port host.conf asks for: "printport = on" (port 9100), a port
// number, or off (the default).
int PortNumber() {
    const char* value = host::HostConfValue("bridge", "printport");
    if (!value || !strcmp(value, "off") || !strcmp(value, "no")) return 0;
    if (!strcmp(value, "on") || !strcmp(value, "yes")) return defaultPort;
    char* end;
    long port = strtol(value, &end, 10);
    if (*end || port <= 0 || port > 65535) {
        fprintf(stderr, "host.conf: [bridge] printport = %s: not on, off or a port number\n", value);
        return 0;
    }
    return static_cast<int>(port);
}

// Seconds a connection may send nothing: "printport_timeout = SECONDS".
ULONG Timeout() {
    const char* value = host::HostConfValue("bridge", "printport_timeout");
    if (!value) return defaultTimeout;
    char* end;
    long seconds = strtol(value, &end, 10);
    if (*value && !*end && seconds >= 1 && seconds <= 86400) return static_cast<ULONG>(seconds);
    host::ReportBadHostConfValue("bridge", "printport_timeout", "a number of seconds from 1 to 86400");
    return defaultTimeout;
}

// Reads ahead until the data's title is known, then hands the connection
// to its print job, the bytes read first. A connection that ended while
// being read ahead gets a job for what it sent: its reading side is shut,
// so the job sees the end at once. One that sent nothing is no job.
void Serve(PortConnection* connection) {
    std::string head, title;
    bool ended = false;
    TitleScan scan = TITLE_MORE;
    while (scan == TITLE_MORE) {
        size_t had = head.size();
        head.resize(kTitleLookAhead);
        ULONG got = 0;
        PortRead read = ReadPortConnection(connection, &head[had], static_cast<ULONG>(kTitleLookAhead - had), &got);
        head.resize(had + got);
        if (read == PORT_STOPPED) return;
        ended = read != PORT_DATA;
        scan = ScanPrintTitle(head, ended, &title);
    }
    if (head.empty()) return;
    if (ended) shutdown(connection->fd, SHUT_RD);
    PrintPortConnection(connection, PortJobName(scan == TITLE_FOUND ? title : "", defaultName), head);
}

}  // namespace

bool StartPrintPort() {
    int port = PortNumber();
    if (!port) return true;
    listener = StartPortListener("print port", port, Timeout(), &Serve);
    return listener != nullptr;
}

void StopPrintPort() {
    StopPortListener(listener);
    listener = nullptr;
}

}  // namespace bridge
