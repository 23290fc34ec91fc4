// A printer character device of the host, such as /dev/usb/lp0 or
// /dev/lp0. The printer's status comes from the host driver where it gives
// one; a device without it counts as ready. A device that cannot be opened
// is reported at start; its unit's opens fail until it can be (a USB
// printer that is plugged in later).
#pragma once

#include "devices/sinks/sink.h"

namespace sinks {

class CharacterDeviceSink : public Sink {
public:
    explicit CharacterDeviceSink(std::string path) : path_(std::move(path)) {}
    ~CharacterDeviceSink() override { Close(); }
    bool SetUp(std::string* problem) override;
    bool Open() override;
    WriteResult Close() override;
    WriteResult Write(const UBYTE* data, ULONG length) override;
    PrinterLines Query() override;

private:
    std::string path_;
    int fd_ = -1;
    bool busyLine_ = false;  // the driver reports the BUSY line (a parallel port's lp)
};

// The printer's lines from the status byte of the host's lp drivers.
// `busyLine`: the byte carries the (inverted) BUSY line, as the parallel
// port driver's does; a USB printer's does not.
PrinterLines DecodeLpStatus(int status, bool busyLine);

}  // namespace sinks
