// A file sink: every print is appended to one host file, one after the
// other.
#pragma once

#include "devices/sinks/sink.h"

namespace sinks {

class FileSink : public Sink {
public:
    explicit FileSink(std::string path) : path_(std::move(path)) {}
    ~FileSink() override { Close(); }
    bool Open() override;
    void Close() override;
    WriteResult Write(const UBYTE* data, ULONG length) override;
    PrinterLines Query() override { return {}; }  // a file is always ready

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace sinks
