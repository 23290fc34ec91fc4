// The bridge's print of a file through printer.device, as "spoolctl print"
// asks for it, timed until the answer (which comes once the device is
// closed: the job is on disk).
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "bench_support.h"
#include "host/bridge_print.h"

namespace bench {

// Seconds until the answer "ok"; -1 when the print failed. With
// `convert`, as a print that is not raw: the document is typed and made
// the printer's language first.
inline double BridgePrint(const std::string& from, bool convert = false) {
    int answer[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, answer) != 0) return -1;
    auto start = Clock::now();
    bridge::PrintJob job;
    job.dataFd = open(from.c_str(), O_RDONLY);
    job.replyFd = answer[1];
    job.name = "bench";
    job.convert = convert;
    if (!bridge::StartPrintJob(job)) {
        close(answer[0]);
        return -1;
    }
    char reply[256];
    ssize_t n = read(answer[0], reply, sizeof reply);
    double seconds = Since(start);
    close(answer[0]);
    return n >= 2 && std::string(reply, 2) == "ok" ? seconds : -1;
}

}  // namespace bench
