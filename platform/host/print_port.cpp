// The raw print port: its host.conf settings and its connections.
#include "host/print_port.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "host/port_job_file.h"
#include "host/port_listener.h"
#include "host/port_settings.h"
#include "host/print_title.h"

namespace bridge {

namespace {

const int defaultPort = 9100;
const char* const defaultName = "printport";
const size_t chunkSize = 64 * 1024;

PortListener* listener = nullptr;

// Takes the connection's data into a job file of its own, its title read
// from its first bytes, and stores the job once it is whole: the client
// closed its side, or sent nothing for the idle time-out (the end of a
// job at a network printer's raw port). A job cut off (the time limit,
// a broken connection, the machine's stop) or not taken is dropped, and
// the connection reset so that the client sees its job fail. One that
// sent nothing is no job.
void Serve(PortConnection* connection) {
    PortJobFile file;
    std::vector<char> buffer(chunkSize);
    std::string head, title, why;
    TitleScan scan = TITLE_MORE;
    PortRead read;
    for (;;) {
        ULONG got = 0;
        read = ReadPortConnection(connection, buffer.data(), static_cast<ULONG>(buffer.size()), &got);
        if (read != PORT_DATA) break;
        if (!file.Add(buffer.data(), got)) {
            why = "the data cannot be stored: " + std::string(strerror(errno));
            break;
        }
        if (scan == TITLE_MORE) {
            head.append(buffer.data(), std::min<size_t>(got, kTitleLookAhead - head.size()));
            scan = ScanPrintTitle(head, false, &title);
        }
    }
    if (file.Bytes() == 0 && why.empty()) return;
    if (scan == TITLE_MORE) scan = ScanPrintTitle(head, true, &title);
    if (scan != TITLE_FOUND) title.clear();
    if (why.empty() && read != PORT_END && read != PORT_IDLE) why = PortReadText(read);
    if (why.empty()) why = StorePortJob(connection, title, defaultName, file.Take());
    if (why.empty()) return;
    LogPortDrop(connection, "\"" + PortJobName(title, defaultName) + "\"", why);
    ResetPortConnection(connection);
}

}  // namespace

bool StartPrintPort() {
    int port = PortSetting("printport", defaultPort);
    if (!port) return true;
    listener = StartPortListener("print port", port, PortLimitsSetting("printport"), &Serve);
    return listener != nullptr;
}

void StopPrintPort() {
    StopPortListener(listener);
    listener = nullptr;
}

}  // namespace bridge
