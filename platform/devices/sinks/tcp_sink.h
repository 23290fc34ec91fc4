// A network printer's raw TCP port (AppSocket, as such printers take raw
// print data, usually on port 9100). One open period of the unit is one
// connection, so the printer sees one job per period.
//
// Design notes: the connection of an open period.
// - Connections are made by the sink's own thread, one attempt at a time,
//   each bounded by the connect time-out, so neither an open nor a status
//   query ever waits for the printer. Open asks for a connection unless an
//   attempt is under way; a write waits for it, and asks again a while
//   after an attempt failed.
// - The status query answers from the last attempt's outcome: off line
//   after a failed one, on line after a successful one and before the
//   first (a first print after start then goes out at once).
// - An attempt outlives the period that asked for it: a printer that
//   answers after a spooler closed the unit again (finding it off line) is
//   on line for the next period. That connection is closed unused; a raw
//   port takes an empty connection as nothing to print.
// - connected: writes go out on the period's connection. When the printer
//   drops it, the period has failed: that write and every later one of the
//   period fail, and so does the Close. No new connection is made before
//   the next period, so a job never goes on from its middle as a new one.
// - Close says "no more data" and lets the printer close its side.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "devices/sinks/sink.h"

namespace sinks {

class TcpSink : public Sink {
public:
    TcpSink(std::string host, std::string port);
    ~TcpSink() override;
    // FALSE for a host name or port that does not resolve; a name server
    // that does not answer now is asked again at each connection.
    bool SetUp(std::string* problem) override;
    bool Open() override;
    WriteResult Close() override;
    WriteResult Write(const UBYTE* data, ULONG length) override;
    PrinterLines Query() override;
    void Abort() override;

private:
    void RunConnector();
    void AskForConnection();  // mutex_ held
    bool AwaitConnection(std::unique_lock<std::mutex>& lock);

    std::string host_;
    std::string port_;
    AbortEvent stop_;  // ends an attempt when the sink goes
    // Shared with the connector thread and the querying tasks.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;       // an attempt is wanted
    bool attempting_ = false;  // one is under way
    ULONG attempts_ = 0;       // attempts ended
    bool reachable_ = true;    // the last attempt's outcome
    bool periodOpen_ = false;
    bool lost_ = false;  // the period's connection was dropped
    bool stopping_ = false;
    int fd_ = -1;  // the period's connection
    std::thread connector_;
};

}  // namespace sinks
