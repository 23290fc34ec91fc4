// A file sink: every print is appended to one host file, one after the
// other.
//
// A regular file takes small writes into a buffer of its own and hands it
// to the host in large pieces: a print comes as one request per spool
// buffer (4 KiB by default), and a host write per request would cost more
// than moving the data. The buffer goes out when it is full, on Flush (the
// port device calls it for a request that was waited for, and when no
// write has come for a moment) and on Close; when the host refuses it (a
// full disk), that Flush, Close or write that did not fit fails. A FIFO or
// a device named by a file sink is written as each request comes.
#pragma once

#include <vector>

#include "devices/sinks/sink.h"

namespace sinks {

class FileSink : public Sink {
public:
    explicit FileSink(std::string path) : path_(std::move(path)) {}
    ~FileSink() override { Close(); }
    bool Open() override;
    WriteResult Close() override;
    WriteResult Write(const UBYTE* data, ULONG length) override;
    PrinterLines Query() override { return {}; }  // a file is always ready
    bool Holds() const override { return !held_.empty(); }
    WriteResult Flush() override;
    ULONG AtOnceBelow() const override;

private:
    std::string path_;
    int fd_ = -1;
    bool buffered_ = false;
    std::vector<UBYTE> held_;
    AbortEvent neverAborted_;  // data held was taken: no abort drops it
};

}  // namespace sinks
