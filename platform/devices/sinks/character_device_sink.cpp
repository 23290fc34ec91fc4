// The printer character device sink.
#include "devices/sinks/character_device_sink.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sinks {

namespace {

const unsigned parallelPortLpMajor = 6;  // the lp driver of parallel ports

}  // namespace

PrinterLines DecodeLpStatus(int status, bool busyLine) {
    PrinterLines lines;
    lines.selected = (status & LP_PSELECD) != 0;
    lines.paperOut = (status & LP_POUTPA) != 0;
    // LP_PBUSY is read inverted: the bit is set while the printer is NOT
    // busy. A printer in error (LP_PERRORP clear) takes no data either.
    lines.busy = (busyLine && !(status & LP_PBUSY)) || !(status & LP_PERRORP);
    return lines;
}

bool CharacterDeviceSink::SetUp(std::string* problem) {
    if (Open()) {
        Close();
    } else {
        *problem = path_ + " cannot be opened (" + strerror(errno) + "); the unit opens once it can be";
    }
    return true;
}

bool CharacterDeviceSink::Open() {
    // Without O_NONBLOCK the lp driver refuses to open a printer that is off
    // line; the status query is there to tell that.
    fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat info;
    busyLine_ = fstat(fd_, &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) == parallelPortLpMajor;
    return true;
}

WriteResult CharacterDeviceSink::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return {};
}

WriteResult CharacterDeviceSink::Write(const UBYTE* data, ULONG length) {
    return WriteAll(fd_, data, length, abort_);
}

PrinterLines CharacterDeviceSink::Query() {
    int status = 0;
    if (fd_ < 0 || ioctl(fd_, LPGETSTATUS, &status) != 0) return {};
    return DecodeLpStatus(status, busyLine_);
}

}  // namespace sinks
