// A loopback port whose connections become print jobs: the raw print port
// and the LPD input are built on it. Every local user can reach such a
// port, so the listener bounds what connections may cost:
// - at most kPortConnections connections of a port are served at once,
//   each by a process of its own named after the port; the others wait in
//   the socket's listen queue, unaccepted, until one ends;
// - a read that waits longer than the port's idle time-out (platform
//   time) gives up, so a connection that stalls ends;
// - each job that arrives is one line on standard error: the port, the
//   job's name, its bytes and where it came from.
//
// The calls:
//   PortListener* StartPortListener(const char* name, int port, ULONG idleSeconds, ServePortConnection serve);
//   void StopPortListener(PortListener* listener);
//   PortRead ReadPortConnection(PortConnection* connection, void* buffer, ULONG size, ULONG* got);
//   bool PrintPortConnection(PortConnection* connection, const std::string& name, const std::string& head);
//   std::string PortJobName(const std::string& text, const char* fallback);
//   void LogPortJob(const PortConnection* connection, const std::string& name, UQUAD bytes, const std::string& user);
#pragma once

#include <string>

#include "platform/types.h"

namespace bridge {

inline constexpr int kPortConnections = 4;

struct PortListener;
struct IdleTimer;

// One accepted connection, given to the port's serve function in the
// connection's process.
struct PortConnection {
    int fd = -1;       // the connection; closed by the listener once served, unless handed to a print job
    std::string peer;  // where it comes from: "127.0.0.1:40000"
    PortListener* listener = nullptr;
    IdleTimer* idle = nullptr;  // the reads' idle time-out
    bool handedOver = false;    // PrintPortConnection gave it to a print job
};

// Serves one connection; returns when done with it.
using ServePortConnection = void (*)(PortConnection* connection);

// Listens on 127.0.0.1:`port` and serves each connection with `serve`.
// `name` names the connections' processes and starts the log lines. NULL
// (with a message on stderr) when the port cannot be taken.
PortListener* StartPortListener(const char* name, int port, ULONG idleSeconds, ServePortConnection serve);

// Ends the listener: connections that wait for data end, and it returns
// once every connection is done, its print job too. Called after
// StopPrintJobs, which ends the jobs (and refuses new ones). NULL is
// ignored.
void StopPortListener(PortListener* listener);

enum PortRead {
    PORT_DATA,     // *got bytes are in the buffer
    PORT_END,      // the other end closed the connection
    PORT_IDLE,     // nothing came for the idle time-out
    PORT_STOPPED,  // the listener stops
    PORT_FAILED,   // the connection broke (errno says why)
};

// Reads what has come, up to `size` bytes, waiting for it at most the idle
// time-out since the connection's last data.
PortRead ReadPortConnection(PortConnection* connection, void* buffer, ULONG size, ULONG* got);

// Prints `head` and the rest of the connection's data through
// printer.device as one raw job named `name` (as PortJobName makes it),
// with the port's idle time-out; the job's end logs it (LogPortJob) and
// frees the connection's place. FALSE when no job could be started; the
// connection is closed either way.
bool PrintPortConnection(PortConnection* connection, const std::string& name, const std::string& head);

// A job name taken from a port's data, as the bridge takes every job's
// name (NameIsValid): `text` (UTF-8) in the machine's Latin-1, cut to the
// longest name, its '/' and ':'
// made '_' so that the whole title names the job ("Re: Meeting" becomes
// "Re_ Meeting"), or `fallback` when that is no valid name (empty, or
// with control characters).
std::string PortJobName(const std::string& text, const char* fallback);

// The job's line on standard error, in UTF-8; `name` as PortJobName makes it, and
// `user` the user the client names, if it names one (it is not checked).
void LogPortJob(const PortConnection* connection, const std::string& name, UQUAD bytes, const std::string& user = "");

}  // namespace bridge
