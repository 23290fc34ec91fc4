// The table of intercepted and output devices. Entry i belongs to unit i
// of spool.device: the device and unit whose opening is redirected to it,
// and the device and unit its jobs are printed on.
#pragma once

#include "platform/types.h"

#define MAX_WEDGE_ENTRIES 10
#define WEDGE_NAME_SIZE 32  // device names hold at most 31 characters

struct WedgeEntry {
    char deviceName[WEDGE_NAME_SIZE];
    LONG deviceUnit;
    char outputName[WEDGE_NAME_SIZE];
    LONG outputUnit;
};

// Whose opens of a listed device are redirected.
enum WedgeMode {
    WEDGE_PRINTER_TASK = 0,  // only the printer.device task's (no DEVICE given)
    WEDGE_ALL_OPENERS = 1    // everybody's (DEVICE given)
};

// The device table: built once by BuildWedgeTable (wedge_table.cpp) and
// ignorePattern by the start-up (startup.cpp), in the main task, before
// the interception is installed; read-only from then on, so the client
// tasks that run SpoolOpenDevice and the spool server read them without a
// lock (installing the interception under Forbid orders the writes first).
extern struct WedgeEntry wedgeTable[MAX_WEDGE_ENTRIES];
extern LONG deviceCount;  // entries in use
extern LONG wedgeMode;
// IGNORETASK in the parsed form of ParsePatternNoCase, or NULL; made at
// start-up from the program's memory pool.
extern STRPTR ignorePattern;

// Builds the table from the printer preferences and the DEVICE, UNIT,
// DEVICEWEDGE, UNITWEDGE and PATCH settings. On FALSE nothing may be
// intercepted: IoErr holds the reason and *failedOption the option to name
// in the error requester, after which the program ends. That is "PATCH"
// with ERROR_REQUIRED_ARG_MISSING when neither DEVICE nor PATCH is given,
// or "DEVICE"/"DEVICEWEDGE" with ERROR_LINE_TOO_LONG for a device name
// longer than 31 characters.
BOOL BuildWedgeTable(CONST_STRPTR* failedOption);
