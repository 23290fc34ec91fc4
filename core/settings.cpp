// The settings slots, their defaults and the values derived from them.
#include "core/settings.h"

#include "core/libraries.h"

// Options pass through `settings`, whose slots follow this template's order, so an item and its
// SettingSlot must move together. PresetSettings comes first, then the reader overwrites the slots
// the user gave, then the two Apply functions copy numbers into plain variables and bound some of
// them. Toggles and switches are not copied but looked up in their slot at each use.
const char settingsTemplate[] =
    "CX_POPUP/T,CX_POPKEY/K,CX_PRIORITY/N/K,PP=PRINTERPREFS/K,ENUM=FULLNAME/S,NODRAGNJ/S,"
    "BUFFERSIZE/N/K,SPOOLPRI/N/K,PATCH/T,CHKSTATE=CHECKPRINTERSTATE/T,SAFEREMOVE/S,"
    "CD=COPYDUPLICATES/S,ICONIFYGADGET/T,CONFIGFILE/K,PUBSCREEN/K,SAVEDRAWER/K,PRINTDRAWER/K,"
    "SPOOLDRAWER/K,DATEFMT/K,DELCOM/K,PAUSED/T/K,AUTOFF=AUTOFORMFEED/S,PRINTCOUNT/N/K,APPMENU/S,"
    "POPWINDOW/K,APPICON/K,AIN=APPICONNAME/K,FASTPAR/S,CREATEICONS/T,IGNORETASK/K,PRINTDELAY/N/K,"
    "TIMEOUT/N/K,WX=WINDOWX/N/K,WY=WINDOWY/N/K,WH=WINHEIGHT/N/K,ICONX/N/K,ICONY/N/K,DEVICEWEDGE/K,"
    "UNITWEDGE/K,DEVICETYPE/K,UNIT/K,DEVICE/K";

intptr_t settings[OPT_COUNT];

LONG bufferSize;
LONG spoolPriority;
LONG windowLeft;
LONG windowTop;
LONG windowHeight;
LONG iconLeft;
LONG iconTop;
LONG dateFormat;
LONG printDelay;
BOOL fastParAvailable = FALSE;

namespace {

constexpr LONG kMinPriority = -10;
constexpr LONG kMaxPriority = 10;

intptr_t Text(CONST_STRPTR text) {
    return reinterpret_cast<intptr_t>(text);
}

// The variable behind a number slot, or NULL for number slots without one.
LONG* VariableOf(LONG slot) {
    // CX_PRIORITY, PRINTCOUNT, PRINTDELAY and TIMEOUT are number options too, but have no variable
    // here, so PointNumberSettings leaves their slots alone.
    switch (slot) {
        case OPT_BUFFERSIZE:
            return &bufferSize;
        case OPT_SPOOLPRI:
            return &spoolPriority;
        case OPT_WINDOWX:
            return &windowLeft;
        case OPT_WINDOWY:
            return &windowTop;
        case OPT_WINHEIGHT:
            return &windowHeight;
        case OPT_ICONX:
            return &iconLeft;
        case OPT_ICONY:
            return &iconTop;
        default:
            return nullptr;
    }
}

// The number a slot points to, or `fallback` when it points nowhere.
LONG NumberOr(LONG slot, LONG fallback) {
    const LONG* number = SettingNumber(slot);
    return number ? *number : fallback;
}

}  // namespace

// This replaces whatever number a slot pointed to, so the Apply functions must have copied the
// user's values first.
void PointNumberSettings() {
    for (LONG slot = 0; slot < OPT_COUNT; ++slot) {
        if (LONG* variable = VariableOf(slot)) settings[slot] = reinterpret_cast<intptr_t>(variable);
    }
}

void PresetSettings() {
    for (intptr_t& slot : settings) slot = 0;
    settings[OPT_CX_POPUP] = -1;
    settings[OPT_CX_POPKEY] = Text("shift alt p");
    settings[OPT_PRINTERPREFS] = Text("Sys:Prefs/Printer");
    settings[OPT_PATCH] = -1;
    settings[OPT_CHKSTATE] = -1;
    settings[OPT_ICONIFYGADGET] = -1;
    settings[OPT_SPOOLDRAWER] = Text("T:spool");
    settings[OPT_DATEFMT] = Text("DOS");
    settings[OPT_POPWINDOW] = Text("NEVER");
    settings[OPT_APPICON] = Text("ACTIVE");

    bufferSize = MIN_BUFFER_SIZE;
    spoolPriority = 0;
    windowLeft = 0;
    windowTop = -1;
    windowHeight = 0;
    iconLeft = NO_ICON_POSITION;
    iconTop = NO_ICON_POSITION;
    dateFormat = FORMAT_DOS;
    printDelay = 0;
    PointNumberSettings();
}

void ApplyNumberSettings() {
    static const struct {
        CONST_STRPTR name;
        LONG format;
    } kFormats[] = {{"INT", FORMAT_INT}, {"USA", FORMAT_USA}, {"CDN", FORMAT_CDN}, {"DEF", FORMAT_DEF}};
    // An unknown or absent name keeps this default; "usa" selects FORMAT_USA because case is
    // ignored. The comparison needs utility.library to be open.
    dateFormat = FORMAT_DOS;
    if (CONST_STRPTR text = SettingText(OPT_DATEFMT)) {
        for (const auto& format : kFormats) {
            if (IUtility->Stricmp(text, format.name) == 0) dateFormat = format.format;
        }
    }

    // Without a user's number the slot still points at bufferSize itself, so this reads back the
    // preset; the fallback serves only a NULL slot. BUFFERSIZE=1000 becomes 4096, while a large
    // value passes unchanged.
    bufferSize = NumberOr(OPT_BUFFERSIZE, MIN_BUFFER_SIZE);
    if (bufferSize < MIN_BUFFER_SIZE) bufferSize = MIN_BUFFER_SIZE;

    spoolPriority = NumberOr(OPT_SPOOLPRI, 0);
    // SPOOLPRI=25 ends as 10 and -40 as -10.
    if (spoolPriority < kMinPriority) spoolPriority = kMinPriority;
    if (spoolPriority > kMaxPriority) spoolPriority = kMaxPriority;
}

void ApplyPositionSettings() {
    windowLeft = NumberOr(OPT_WINDOWX, 0);
    windowTop = NumberOr(OPT_WINDOWY, -1);
    windowHeight = NumberOr(OPT_WINHEIGHT, 0);
    iconLeft = NumberOr(OPT_ICONX, NO_ICON_POSITION);
    iconTop = NumberOr(OPT_ICONY, NO_ICON_POSITION);
    // Its slot is NULL after the preset, so 0 stands unless the user gave a number.
    printDelay = NumberOr(OPT_PRINTDELAY, 0);
}

CONST_STRPTR SettingText(LONG slot) {
    return reinterpret_cast<CONST_STRPTR>(settings[slot]);
}

// Valid for number slots only: a toggle's -1 would be taken for an address.
const LONG* SettingNumber(LONG slot) {
    return reinterpret_cast<const LONG*>(settings[slot]);
}

// Relaxed order is enough because a flag announces no other data.
BOOL SettingOn(LONG slot) {
    return __atomic_load_n(&settings[slot], __ATOMIC_RELAXED) != 0;
}

// A preset of -1 goes to 0 and then to 1, so test for nonzero, not for a particular value.
void ToggleSetting(LONG slot) {
    // Only the main task writes; the load needs no ordering with it.
    __atomic_store_n(&settings[slot], SettingOn(slot) ? 0 : 1, __ATOMIC_RELAXED);
}

// 999 is kept; 0, 1000 and a NULL pointer give `absent`. The pointer is tested before it is read.
LONG PrintCountOr(const LONG* count, LONG absent) {
    return count && *count >= 1 && *count <= MAX_PRINT_COUNT ? *count : absent;
}

LONG DefaultPrintCount() {
    return PrintCountOr(SettingNumber(OPT_PRINTCOUNT), 1);
}

BOOL NewJobsActive() {
    return !SettingOn(OPT_PAUSED);
}
