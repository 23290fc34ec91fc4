// Building the device table.
//
// A device name that does not fit its 31 characters is refused rather
// than cut: a cut name would never match the device being opened, and the
// spooler would silently catch nothing.
#include "core/wedge_table.h"

#include <cstring>

#include "core/libraries.h"
#include "core/settings.h"
#include "core/split_item.h"
#include "platform/intuition.h"

struct WedgeEntry wedgeTable[MAX_WEDGE_ENTRIES];
LONG deviceCount;
LONG wedgeMode;
STRPTR ignorePattern = nullptr;

namespace {

// Unit items are short decimal numbers; a longer item is no number.
constexpr ULONG kUnitItemSize = 16;

CONST_STRPTR const kDeviceSuffix = ".device";

// The default entry from the printer preferences: their device name with
// ".device" in place of any extension, else the port's device.
void SetPreferencesEntry(WedgeEntry* entry) {
    Preferences preferences = {};
    if (!IIntuition->GetPrefs(&preferences, sizeof(preferences))) preferences.PrinterPort = PARALLEL_PRINTER;
    if (preferences.PrtDevName[0] != '\0') {
        static_assert(DEVNAME_SIZE - 1 + sizeof(".device") <= WEDGE_NAME_SIZE, "a preferences name always fits");
        size_t stem = strcspn(preferences.PrtDevName, ".");
        std::memcpy(entry->deviceName, preferences.PrtDevName, stem);
        std::strcpy(entry->deviceName + stem, kDeviceSuffix);
    } else {
        std::strcpy(entry->deviceName, preferences.PrinterPort == SERIAL_PRINTER ? "serial.device" : "parallel.device");
    }
    entry->deviceUnit = preferences.DefaultPrtUnit;
}

// The next name item of a list into `name`; FALSE when it is too long.
bool NextName(char* name, CONST_STRPTR& rest) {
    if (rest && strcspn(rest, ",") >= WEDGE_NAME_SIZE) return false;
    rest = SplitItem(name, WEDGE_NAME_SIZE, rest, ',');
    return true;
}

// The next unit item of a list as a number into `unit`, which keeps its
// value when the item is missing or no number.
void NextUnit(LONG* unit, CONST_STRPTR& rest) {
    bool fits = !rest || strcspn(rest, ",") < kUnitItemSize;
    char item[kUnitItemSize];
    rest = SplitItem(item, sizeof(item), rest, ',');
    LONG value;
    if (fits && IDOS->StrToLong(item, &value) >= 0) *unit = value;
}

BOOL Fail(CONST_STRPTR* failedOption, CONST_STRPTR option, LONG error) {
    IDOS->SetIoErr(error);
    if (failedOption) *failedOption = option;
    return FALSE;
}

}  // namespace

BOOL BuildWedgeTable(CONST_STRPTR* failedOption) {
    std::memset(wedgeTable, 0, sizeof(wedgeTable));
    deviceCount = 0;
    SetPreferencesEntry(&wedgeTable[0]);
    deviceCount = 1;

    CONST_STRPTR devices = SettingText(OPT_DEVICE);
    if (devices) {
        wedgeMode = WEDGE_ALL_OPENERS;
        CONST_STRPTR units = SettingText(OPT_UNIT);
        LONG count = 0;
        do {
            WedgeEntry* entry = &wedgeTable[count];
            if (!NextName(entry->deviceName, devices)) {
                deviceCount = 0;
                return Fail(failedOption, "DEVICE", ERROR_LINE_TOO_LONG);
            }
            NextUnit(&entry->deviceUnit, units);
            ++count;
        } while (devices && count < MAX_WEDGE_ENTRIES);
        deviceCount = count;
    } else if (!SettingOn(OPT_PATCH)) {
        deviceCount = 0;
        return Fail(failedOption, "PATCH", ERROR_REQUIRED_ARG_MISSING);
    } else {
        wedgeMode = WEDGE_PRINTER_TASK;
    }

    CONST_STRPTR outputs = SettingText(OPT_DEVICEWEDGE);
    CONST_STRPTR outputUnits = SettingText(OPT_UNITWEDGE);
    for (LONG k = 0; k < deviceCount; ++k) {
        WedgeEntry* entry = &wedgeTable[k];
        if (!NextName(entry->outputName, outputs)) {
            deviceCount = 0;
            return Fail(failedOption, "DEVICEWEDGE", ERROR_LINE_TOO_LONG);
        }
        if (entry->outputName[0] == '\0') std::strcpy(entry->outputName, entry->deviceName);
        entry->outputUnit = entry->deviceUnit;
        NextUnit(&entry->outputUnit, outputUnits);
    }
    return TRUE;
}
