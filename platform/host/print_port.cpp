// The raw print port: its host.conf settings and its connections.
#include "host/print_port.h"

#include <sys/socket.h>

#include <string>

#include "host/port_listener.h"
#include "host/port_settings.h"
#include "host/print_title.h"

namespace bridge {

namespace {

const int defaultPort = 9100;
const ULONG defaultTimeout = 90;
const char* const defaultName = "printport";

PortListener* listener = nullptr;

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
