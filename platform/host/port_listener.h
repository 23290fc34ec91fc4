// A loopback port whose connections become print jobs: the raw print port
// and the LPD input are built on it. Every local user can reach such a
// port, so the listener bounds what connections may cost:
// - at most kPortConnections connections of a port are served at once,
//   each by a process of its own named after the port; the others wait in
//   the socket's listen queue, unaccepted, until one ends;
// - a read that waits longer than the port's idle time-out (platform
//   time) gives up, so a connection that stalls ends; so does a read past
//   the job's time limit, counted from the accept or from the connection's
//   last job, so a connection that keeps sending slowly ends too;
// - a job is taken into a file of its own (port_job_file.h) and stored
//   through printer.device only once it is whole, while its connection
//   waits for the outcome: no connection holds the printer for another;
// - each job that arrives is one line on standard error: the port, the
//   job's name, its bytes and where it came from; so is each that is
//   dropped, with why.
//
// The calls:
//   PortListener* StartPortListener(const char* name, int port, PortLimits limits, ServePortConnection serve);
//   void StopPortListener(PortListener* listener);
//   PortRead ReadPortConnection(PortConnection* connection, void* buffer, ULONG size, ULONG* got);
//   std::string PortReadText(PortRead read);
//   bool PausePortConnection(PortConnection* connection, ULONG millis);
//   void RestartPortJobLimit(PortConnection* connection);
//   std::string StorePortJob(PortConnection* connection, const std::string& title, const char* fallback,
//                            int dataFd, const std::string& user);
//   void ResetPortConnection(PortConnection* connection);
//   std::string PortJobName(const std::string& text, const char* fallback);
//   std::string PortJobHostName(const std::string& text);
//   void LogPortDrop(const PortConnection* connection, const std::string& job, const std::string& why);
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
    int fd = -1;       // the connection; closed by the listener once served
    std::string peer;  // where it comes from: "127.0.0.1:40000"
    PortListener* listener = nullptr;
    IdleTimer* idle = nullptr;      // the reads' idle time-out
    IdleTimer* jobLimit = nullptr;  // the job's time limit: never touched by data
};

// A port's time-outs, in seconds of platform time.
struct PortLimits {
    ULONG idleSeconds = 0;  // a read waits no longer for data
    ULONG jobSeconds = 0;   // a job takes no longer
};

// Serves one connection; returns when done with it.
using ServePortConnection = void (*)(PortConnection* connection);

// Listens on 127.0.0.1:`port` and serves each connection with `serve`.
// `name` names the connections' processes and starts the log lines. NULL
// (with a message on stderr) when the port cannot be taken.
PortListener* StartPortListener(const char* name, int port, PortLimits limits, ServePortConnection serve);

// Ends the listener: connections that wait for data end, and it returns
// once every connection is done. Called after StopPrintJobs, which ends
// the jobs that connections wait for (and refuses new ones). NULL is
// ignored.
void StopPortListener(PortListener* listener);

enum PortRead {
    PORT_DATA,      // *got bytes are in the buffer
    PORT_END,       // the other end closed the connection
    PORT_IDLE,      // nothing came for the idle time-out
    PORT_OVERTIME,  // the job's time limit has passed
    PORT_STOPPED,   // the listener stops
    PORT_FAILED,    // the connection broke (errno says why)
};

// Reads what has come, up to `size` bytes, waiting for it at most the idle
// time-out since the connection's last data, and not past the job's time
// limit. What was read is acknowledged at once (TCP_QUICKACK), so that a
// client that sends its last byte on its own (LPD's NUL) is not held by
// a delayed acknowledgement.
PortRead ReadPortConnection(PortConnection* connection, void* buffer, ULONG size, ULONG* got);

// Why a read that brought no data ended what the connection sent:
// "the connection ended", "the client sent nothing for the idle
// time-out", "the job took longer than the port's time limit", "the
// machine shut down", or "the connection failed: " and errno's text.
std::string PortReadText(PortRead read);

// Waits `millis` of platform time while serving the connection; FALSE
// when the listener stops meanwhile (or no timer can be had).
bool PausePortConnection(PortConnection* connection, ULONG millis);

// A job of the connection has ended: the next one's time limit counts from
// now.
void RestartPortJobLimit(PortConnection* connection);

// Stores a whole job: the data of `dataFd` (a PortJobFile's, which it
// closes), typed and made the printer's language (document_conversion.h),
// goes through printer.device as one job named after `title` (as
// PortJobName makes it of `title` and `fallback`), and the call returns
// once the device is closed. The job's spool file keeps the title as the
// host's name where Latin-1 cannot hold it, and `user`, the user the
// client names (not otherwise checked), as its owner where it is clean
// (host_job_names.h).
// The empty text when the device took the data (when the program
// captures the printer: the job is a spool file in the drawer), and the
// job's line is on standard error, with the user; else why it was not
// taken or was refused ("PDF cannot be printed on the generic printer
// ..."). The idle time-out counts from the job's end.
std::string StorePortJob(PortConnection* connection, const std::string& title, const char* fallback, int dataFd,
                         const std::string& user = "");

// The connection ends in failure: its close resets it, so that a client
// that waits for the close learns that its job was not taken.
void ResetPortConnection(PortConnection* connection);

// A job name taken from a port's data, as the bridge takes every job's
// name (NameIsValid): `text` (UTF-8) in the machine's Latin-1, cut to the
// longest name, its '/' and ':'
// made '_' so that the whole title names the job ("Re: Meeting" becomes
// "Re_ Meeting"), or `fallback` when that is no valid name (empty, or
// with control characters).
std::string PortJobName(const std::string& text, const char* fallback);

// The host's name of a job named after `text` by PortJobName, kept for the
// host where Latin-1 cannot hold it (host_job_names.h); "" when `text`
// names no job or Latin-1 holds it.
std::string PortJobHostName(const std::string& text);

// The line on standard error of a job that is dropped: `job` says which
// ("\"Quarterly Report\"", "a job"), `why` why.
void LogPortDrop(const PortConnection* connection, const std::string& job, const std::string& why);

}  // namespace bridge
