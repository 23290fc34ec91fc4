// The program's settings: one option template, read from the command line
// or the icon's tool types, into one slot per option, and the values
// derived from them at start-up.
//
// A slot holds, by the option's type: a toggle (/T) or switch (/S),
// nonzero for on; a text (/K), a pointer to the text or NULL; a number
// (/N), a pointer to a LONG or NULL. Slots are pointer-sized, as the
// platform's ReadArgs fills them here.
#pragma once

#include "platform/types.h"

// The slots, in template order.
enum SettingSlot {
    OPT_CX_POPUP,
    OPT_CX_POPKEY,
    OPT_CX_PRIORITY,
    OPT_PRINTERPREFS,
    OPT_FULLNAME,
    OPT_NODRAGNJ,
    OPT_BUFFERSIZE,
    OPT_SPOOLPRI,
    OPT_PATCH,
    OPT_CHKSTATE,
    OPT_SAFEREMOVE,
    OPT_COPYDUPLICATES,
    OPT_ICONIFYGADGET,
    OPT_CONFIGFILE,
    OPT_PUBSCREEN,
    OPT_SAVEDRAWER,
    OPT_PRINTDRAWER,
    OPT_SPOOLDRAWER,
    OPT_DATEFMT,
    OPT_DELCOM,
    OPT_PAUSED,
    OPT_AUTOFF,
    OPT_PRINTCOUNT,
    OPT_APPMENU,
    OPT_POPWINDOW,
    OPT_APPICON,
    OPT_APPICONNAME,
    OPT_FASTPAR,
    OPT_CREATEICONS,
    OPT_IGNORETASK,
    OPT_PRINTDELAY,
    OPT_TIMEOUT,
    OPT_WINDOWX,
    OPT_WINDOWY,
    OPT_WINHEIGHT,
    OPT_ICONX,
    OPT_ICONY,
    OPT_DEVICEWEDGE,
    OPT_UNITWEDGE,
    OPT_DEVICETYPE,
    OPT_UNIT,
    OPT_DEVICE,
    OPT_COUNT
};

// The settings belong to the main task: it writes them (the reader at
// start-up, settings.cpp, the Settings menu's flips, save_settings.cpp)
// and reads them. The spool server reads the toggles alone, through
// SettingOn, one word at a time and without a lock (see SettingOn).
extern const char settingsTemplate[];
extern intptr_t settings[OPT_COUNT];

#define NO_ICON_POSITION ((LONG)0x80000000)
#define MIN_BUFFER_SIZE 4096
// Each open spool or print file holds two buffers; a larger BUFFERSIZE
// would not be allocated, so the capture refuses to start with it.
#define MAX_BUFFER_SIZE (64 * 1024 * 1024)

// The number options the program keeps in variables of its own; their
// slots point at them until the reader gives a number of the user's.
// Written by settings.cpp at start-up, and later in the main task: the
// window's position and height by the window (main_window.cpp,
// window_layout.cpp) and Save (save_settings.cpp), the icon's position by
// a snapshot (app_messages.cpp). Main task only: the spool server gets
// bufferSize and spoolPriority by value when it is made.
extern LONG bufferSize;     // spool.device's buffer, at least MIN_BUFFER_SIZE
extern LONG spoolPriority;  // the spool server's priority, -10..10
extern LONG windowLeft;
extern LONG windowTop;     // -1: below the screen's title bar
extern LONG windowHeight;  // 0: chosen from the screen
extern LONG iconLeft;      // NO_ICON_POSITION: Workbench places the icon
extern LONG iconTop;

// Derived values: settings.cpp at start-up, fastParAvailable by the
// start-up (startup.cpp); main task only.
extern LONG dateFormat;        // FORMAT_DOS, FORMAT_INT, FORMAT_USA, FORMAT_CDN or FORMAT_DEF
extern LONG printDelay;        // seconds; -1 waits until the job is complete
extern BOOL fastParAvailable;  // "devs:fastpar.device" existed at start-up

// Every slot to its default and the variables to theirs: the strings of
// the template's table, -1 for the toggles that are on by default, the
// number slots above pointing at their variables, 0 elsewhere.
void PresetSettings();
// Points the number slots of the variables at them again (Save writes
// their current values then).
void PointNumberSettings();

// After reading: dateFormat, bufferSize and spoolPriority.
void ApplyNumberSettings();
// After reading: the window and icon positions, the window height and
// printDelay.
void ApplyPositionSettings();

// A text slot's text, a number slot's LONG (NULL when absent), a toggle's
// or switch's state.
CONST_STRPTR SettingText(LONG slot);
const LONG* SettingNumber(LONG slot);
// Toggles and switches are read at the time of use, also by the spool
// server while the main task flips them from the Settings menu: each is
// one word, read and written whole.
BOOL SettingOn(LONG slot);
// A Settings menu toggle: on becomes 0, off becomes 1.
void ToggleSetting(LONG slot);

// The copies a job may ask for: the range the window's Print count
// accepts.
#define MAX_PRINT_COUNT 999

// A print count that comes from outside (the PRINTCOUNT option, a spool
// file's comment, an index line): *count when `count` points to a number
// of 1..MAX_PRINT_COUNT, else `absent`, exactly as when no count is given.
// A count outside the range is bad input, not a wish: kept as it is, -3
// would become 65533 copies in a job's UWORD.
LONG PrintCountOr(const LONG* count, LONG absent);

// The copies and state a new job starts with: PRINTCOUNT by PrintCountOr,
// 1 in its absence; active unless PAUSED.
LONG DefaultPrintCount();
BOOL NewJobsActive();
