// Where a unit of a port device sends its data on the host: a sink. One
// sink serves one unit; it is set up once at start, opened for each open
// period of the unit and written by the unit's writer task, one request
// after the other.
//
// Abort may come from any task while a write runs (a client's AbortIO, a
// closing unit); the write then returns soon with what it has written.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/types.h"

namespace sinks {

// What the printer at the end of the sink tells about itself.
struct PrinterLines {
    bool selected = true;  // on line
    bool busy = false;
    bool paperOut = false;
};

// What became of data given to a sink: of a write, its own bytes; of a
// Flush or a Close, the data the sink held back.
struct WriteResult {
    enum How { Done, Aborted, Failed };
    ULONG written = 0;  // of the write's own data
    How how = Done;
    LONG cause = 0;  // with Failed: the DOS error code of the host's refusal, 0 when there is none
};

// Raised by Abort, cleared before each write; its descriptor becomes
// readable while raised, so a write can wait for its data and an abort at
// once.
class AbortEvent {
public:
    AbortEvent();
    ~AbortEvent();
    AbortEvent(const AbortEvent&) = delete;
    AbortEvent& operator=(const AbortEvent&) = delete;
    void Raise();
    void Clear();
    bool Raised() const { return raised_; }
    int Fd() const { return fd_; }

private:
    int fd_;
    std::atomic<bool> raised_{false};
};

class Sink {
public:
    virtual ~Sink() = default;
    // Checks once, at start, what the setting names: FALSE with `problem`
    // set for a sink that can never work (a printer's host name that does
    // not resolve). TRUE with `problem` set for one that cannot work now but
    // may later (a printer device that is not plugged in).
    virtual bool SetUp(std::string* /*problem*/) { return true; }
    // Begins an open period; FALSE when the sink cannot take data now.
    virtual bool Open() = 0;
    // Ends the open period; Failed when data the sink held back, or the end
    // of its connection, did not go out.
    virtual WriteResult Close() = 0;
    // Sends all `length` bytes unless aborted or failed.
    virtual WriteResult Write(const UBYTE* data, ULONG length) = 0;
    virtual PrinterLines Query() = 0;
    virtual bool AnswersDeviceQuery() { return true; }
    // A sink may keep written data back, to hand it on in larger pieces;
    // Holds tells whether it does now, and Flush hands it on (Failed when
    // the host refuses it).
    virtual bool Holds() const { return false; }
    virtual WriteResult Flush() { return {}; }
    // Writes shorter than this never wait for the other end (a regular file
    // that holds them back), so the client's task may do them; 0: none.
    virtual ULONG AtOnceBelow() const { return 0; }
    // Makes a running write return (any task); Rearm, before the next
    // write, takes the abort back.
    virtual void Abort() { abort_.Raise(); }
    virtual void Rearm() { abort_.Clear(); }

protected:
    AbortEvent abort_;
};

// Makes and sets up the sink a host.conf value describes (the kinds are
// the table kSinkKinds of sink.cpp: "file:PATH", "device:PATH",
// "tcp:HOST:PORT", "simulated" or "simulated:PATH") for unit
// `unit` of `device`; NULL with `error` set for a value that names none or
// a sink that cannot be set up. A sink made with `error` set cannot work
// yet (SetUp).
std::unique_ptr<Sink> MakeSink(const std::string& value, const std::string& device, ULONG unit, std::string* error);

// A host path of a sink setting: relative paths are taken from the root.
std::string SinkPath(const std::string& path);

// Writes all of `length` bytes to a descriptor that may refuse data for a
// while (O_NONBLOCK), waiting for it or for `abort`. A socket is written
// without SIGPIPE: a printer that hangs up fails the write instead. A
// failed write carries the host's error as a DOS code.
WriteResult WriteAll(int fd, const UBYTE* data, ULONG length, const AbortEvent& abort, bool socket = false);

}  // namespace sinks
