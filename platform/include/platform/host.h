// The host side of the machine: booting and shutting down the platform in
// this Linux process, the platform clock, and the hooks tests use to make
// the machine misbehave on purpose.
#pragma once

#include "platform/exec.h"

struct PlatformConfig {
    const char* root = nullptr;     // SPOOLSTEWARD_ROOT, else ~/.local/share/spoolsteward
    bool manualClock = false;       // time moves only when told (tests)
    ULONG clockStartSeconds = 0;    // manual clock start, seconds since 1978-01-01; 0 = host time now
    const char* taskName = "host";  // the calling thread becomes a task of this name
    bool workbench = false;         // the Workbench process starts with the display
};

// Boots a fresh kernel in this process and makes the calling thread one of
// its tasks. Returns FALSE when a kernel is already running.
BOOL BootPlatform(const PlatformConfig& config);

// Takes the kernel down again. Every task started on it must have ended;
// waits a few seconds for stragglers and returns FALSE if some remain.
BOOL ShutdownPlatform();

// The host program entry: boots with the real clock, starts `entry` as a
// process named `programName` whose argument line is the host arguments,
// turns SIGINT into its CTRL-C, SIGTERM into the host's shutdown and a
// CTRL-C (HostShutdownRequested), SIGUSR1 into CTRL-E and SIGUSR2 into
// CTRL-F, and returns the process's result once it ends. PROGDIR: is
// the program's own drawer in the root, named `programName`, where its icon
// is made when missing: the program's own icon, `iconText` (the text of an
// icon file of type tool, docs/icon-format.md), or without one a copy of
// the default tool icon. With the one argument "--workbench" the program
// starts as from that icon instead: a WBStartup waits at its process's
// port, whose sm_ArgList names PROGDIR: and `programName`, and is freed
// once the program has replied it and ended. With `help`, the one argument
// "--help", "-h" or "--version" prints its text and returns 0.
// What the host's `--help` (or `-h`) and `--version` print on standard
// output; HostMain answers them before anything boots or is created.
struct HostHelp {
    CONST_STRPTR version;  // one line, e.g. "Spoolsteward 39.38 (28.12.2006)"
    CONST_STRPTR usage;    // the whole help text
};

int HostMain(int argc, char** argv, CONST_STRPTR programName, LONG (*entry)(), CONST_STRPTR iconText = nullptr,
             const HostHelp* help = nullptr);

// Note: a native machine has no such call. The program's main process makes
// it once its capture is up, so that no print slips past the capture.
// The program serves: bridge prints held since the machine started go on now.
void HostProgramReady();

// Note: a native machine has no such call. A job's spool file `fileName`,
// just made for a print of `opener`, keeps what the host knows of that
// print: the host user who submitted it, and, when the job is named after
// its opener (`namedByOpener`, not by the job-name command), the name the
// host gave it whole where Latin-1 could not hold it, so that the host
// shows it as sent (host_text.md). For any other opener nothing happens.
void HostKeepJobOrigin(CONST_STRPTR fileName, struct Task* opener, BOOL namedByOpener);

// Note: a native machine has no such call. The spool file `toName`, just
// made as a copy of the job `fromName`, keeps what the host knows of it
// too, as HostKeepJobOrigin kept it.
void HostCopyJobOrigin(CONST_STRPTR fromName, CONST_STRPTR toName);

// Note: a native machine has no such call. TRUE once the host has asked the
// machine to shut down (SIGTERM): the bridge's prints have ended and the
// open requesters have taken their rightmost answer, and the CTRL-C that
// follows means the host's orderly shutdown, not the user's quit request.
BOOL HostShutdownRequested();

// ---------------------------------------------------------------- clock

// Platform time: seconds and microseconds since 1978-01-01 00:00:00 UTC
// (dos turns it into local time for DateStamp).
struct PlatformTime {
    ULONG seconds;
    ULONG micros;
};

PlatformTime ClockNow();
BOOL ClockIsManual();
// Moves the manual clock forward and completes every timer that became due,
// in deadline order, before it returns.
void AdvanceClock(ULONG seconds, ULONG micros);

// Waits for `micros` of platform time. On the manual clock nobody would
// move time for a waiting task, so the wait advances the clock itself and
// then gives the other host threads a moment to run (a hundredth of the
// time waited, from 1 to 10 ms).
void ClockDelay(UQUAD micros);

// ---------------------------------------------------------------- fault injection

// The next `count` allocations of exec memory (AllocMem, AllocVec,
// AllocPooled, pools, ports, requests, tasks) fail.
void FailNextAllocations(ULONG count);
// While on, every allocation of exec memory fails.
void FailAllAllocations(BOOL on);
// Makes an optional library absent: OpenLibrary of that name fails.
void SetLibraryAbsent(CONST_STRPTR name, BOOL absent);
// Writes to files (Write, the file system handlers' ACTION_WRITE, buffered
// output as Flush or Close hands it on) fail with `code` (for example
// ERROR_DISK_FULL) once `bytes` more bytes went to files: the write that
// crosses the limit writes what fits and reports that count, later ones
// report -1; IoErr (dp_Res2) is `code`. Code 0 ends the fault, as does
// ShutdownPlatform.
void FailFileWrites(LONG code, ULONG bytes);
