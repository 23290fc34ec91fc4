// A network printer's raw TCP port (AppSocket, as such printers take raw
// print data, usually on port 9100). One open period of the unit is one
// connection, so the printer sees one job per period. The connection is
// made by the first query or write; a refused or unreachable printer is
// off line, and a write waits until it takes the connection.
#pragma once

#include <mutex>

#include "devices/sinks/sink.h"

namespace sinks {

class TcpSink : public Sink {
public:
    TcpSink(std::string host, std::string port) : host_(std::move(host)), port_(std::move(port)) {}
    ~TcpSink() override { Close(); }
    bool Open() override { return true; }
    void Close() override;
    WriteResult Write(const UBYTE* data, ULONG length) override;
    PrinterLines Query() override;

private:
    bool Connect(bool abortable);  // mutex_ held

    std::string host_;
    std::string port_;
    std::mutex mutex_;  // the connection; queries come from clients' tasks
    int fd_ = -1;
};

}  // namespace sinks
