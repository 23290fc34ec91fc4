// spool.device: the device the program builds in memory at start-up.
// To its clients it is a parallel port: CMD_WRITE, PDCMD_QUERY and
// NSCMD_DEVICEQUERY. Each open period of a unit becomes one print job,
// written by the spool server into one spool file.
//
// Design notes: a unit's spooling cycle.
// - closed: openCount 0. Open (client task, under `lock`) makes it open.
// - open: openCount 1, no spoolFile, jobName the opener's program name.
//   BeginIO queues each CMD_WRITE to the server; the server's first write
//   handling creates the spool file (writing) or fails the job.
// - writing: spoolFile set by the server.
// Close (client task, under `lock`) sends SPCMD_CLOSEUNIT and waits until
// the server has closed the file, if any, and sent SPM_FILEDONE; then the
// unit is closed again. Only the server knows whether the job failed, so
// every close asks it.
// The close result: after CloseDevice the client's request carries the
// fate of the open period's data, as port devices leave it: io_Error 0
// when the job was stored whole, else IOERR_ABORTED, and (in an IOStdReq
// or larger) io_Actual the DOS error code of the cause or 0.
// The print-side fields run their own cycle in the server, independent of
// this one.
// Who touches a unit's fields: openCount, Open and Close under `lock`;
// spoolFile, bytesSpooled, spoolFailed and spoolError the server alone
// (HandleClose clears them as a period ends, before Close returns, so
// that Open never writes what the server may be reading for a print);
// jobName the opener in Open, while the unit is closed and spoolFile NULL,
// and the server from the period's first write on (the write's message
// hands it over); the print-side fields the server alone.
#pragma once

#include "capture/spool_message.h"
#include "core/wedge_table.h"
#include "platform/serial.h"

struct AsyncFile;

#define SPOOL_DEVICE_NAME "spool.device"
#define MAX_SPOOL_UNITS MAX_WEDGE_ENTRIES

// The server's ports use the break signals every task owns.
#define REQUEST_PORT_SIGBIT SIGBREAKB_CTRL_D
#define CONTROL_PORT_SIGBIT SIGBREAKB_CTRL_E
#define IOREPLY_PORT_SIGBIT SIGBREAKB_CTRL_F

struct SpoolUnit {
    struct IOExtSer ioRequest;  // to the output device, the larger of the port requests
    struct AsyncFile* printFile;
    ULONG bytesPrinted;
    WORD paused;
    WORD waitingForData;
    char printName[SPOOL_NAME_SIZE];
    struct AsyncFile* spoolFile;
    ULONG bytesSpooled;
    WORD spoolFailed;
    LONG spoolError;  // the DOS error code that failed the job, or 0
    char jobName[SPOOL_NAME_SIZE];
    struct Task* opener;  // who opened it
    WORD namedByCommand;  // the job-name command named the job, not its opener
    UWORD openCount;
    UWORD unitNumber;
    WORD followingSpool;
};

// The numbers a job name may find free (spooling.cpp, FindFreeName);
// server only.
#define NAME_HINT_FREED 16
struct NameHint {
    char jobName[SPOOL_NAME_SIZE];
    LONG number;                    // taken last; every number below it was taken, but for `freed`
    ULONG gone;                     // SpoolFilesGone up to which `freed` is known
    LONG freed[NAME_HINT_FREED];    // numbers below `number` whose files have gone since
    UWORD freedCount;
};

#define NAME_HINTS 4

struct SpoolDevice {
    struct Device device;  // lib_OpenCnt: units open at present
    UWORD unitCount;
    struct SignalSemaphore lock;  // held by Open and Close for their whole run
    ULONG bufferSize;
    struct Process* server;
    struct MsgPort* notifyPort;
    struct MsgPort requestPort;  // clients' writes and close requests
    struct MsgPort controlPort;  // the main program's messages, returning notices
    struct MsgPort ioReplyPort;  // the units' requests back from the output device
    struct NameHint nameHints[NAME_HINTS];
    ULONG nextHint;
    // unitCount records are allocated; unit n at index n.
    struct SpoolUnit units[MAX_SPOOL_UNITS];
};

// Builds the device with `unitCount` units (1..MAX_SPOOL_UNITS), starts
// its server at `priority` and adds it to the system; NULL on failure,
// and for a `bufferSize` above MAX_BUFFER_SIZE (core/settings.h).
struct SpoolDevice* CreateSpoolDevice(struct MsgPort* notifyPort, ULONG bufferSize, LONG priority, ULONG unitCount);

// Removes the device, ends its server and frees it. No unit may be open.
// The quit message's reply stays in notifyPort for its owner to drop.
void DeleteSpoolDevice(struct SpoolDevice* device);
