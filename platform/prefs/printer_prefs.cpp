// The printer preferences: the file, its writing, and those in use for this boot.
#include "prefs/printer_prefs.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "dos/dos_internal.h"
#include "prefs/dos_text_file.h"
#include "utility/latin1_case.h"

namespace prefs {

const char* const kPrinterPrefsFile = "ENV:Sys/printer.prefs";

namespace {

void ApplySetting(const std::string& key, const std::string& value, Preferences* preferences) {
    if (key == "device") {
        // The field keeps room for its NUL; a longer name is no device
        // name this record can hold, so it is not taken at all.
        if (value.size() < DEVNAME_SIZE) std::strcpy(preferences->PrtDevName, value.c_str());
    } else if (key == "port") {
        if (utility::Stricmp(value.c_str(), "parallel") == 0) preferences->PrinterPort = PARALLEL_PRINTER;
        if (utility::Stricmp(value.c_str(), "serial") == 0) preferences->PrinterPort = SERIAL_PRINTER;
    } else if (key == "unit") {
        if (!value.empty() && value.size() <= 3 && value.find_first_not_of("0123456789") == std::string::npos) {
            unsigned long unit = std::stoul(value);
            if (unit <= 255) preferences->DefaultPrtUnit = static_cast<UBYTE>(unit);
        }
    }
}

std::mutex usedMutex;
std::optional<Preferences> used;  // usedMutex

std::string PrefsText(const Preferences& preferences) {
    std::string text = "# The printer preferences\n";
    text += preferences.PrinterPort == SERIAL_PRINTER ? "port serial\n" : "port parallel\n";
    text += "unit " + std::to_string(preferences.DefaultPrtUnit) + "\n";
    std::string device(preferences.PrtDevName, strnlen(preferences.PrtDevName, DEVNAME_SIZE));
    if (!device.empty()) text += "device " + device + "\n";
    return text;
}

}  // namespace

void UsePrinterPrefs(const Preferences* preferences) {
    std::lock_guard<std::mutex> guard(usedMutex);
    if (preferences) {
        used = *preferences;
    } else {
        used.reset();
    }
}

bool SavePrinterPrefs(const Preferences* preferences) {
    if (!preferences) return false;
    if (!WriteDosTextFile(kPrinterPrefsFile, PrefsText(*preferences))) return false;
    UsePrinterPrefs(nullptr);
    return true;
}

namespace {

void Defaults(Preferences* preferences) {
    std::memset(preferences, 0, sizeof(*preferences));
    preferences->PrinterPort = PARALLEL_PRINTER;
}

void ApplyText(const std::string& file, Preferences* preferences) {
    std::istringstream lines(file);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, value, extra;
        if (!(words >> key) || key[0] == '#') continue;
        words >> value;
        if (words >> extra) continue;  // names hold no blanks
        ApplySetting(key, value, preferences);
    }
}

}  // namespace

bool ReadPrinterPrefsFile(CONST_STRPTR name, Preferences* preferences) {
    if (!preferences) return false;
    Defaults(preferences);
    std::string file;
    if (!ReadDosTextFile(name, file)) {
        // ReadDosTextFile keeps the caller's IoErr; this caller learns why.
        dos::HostPath resolved;
        if (dos::ResolvePath(name, resolved)) {
            dos::SetIoErrCode(resolved.exists ? ERROR_READ_PROTECTED : ERROR_OBJECT_NOT_FOUND);
        }
        return false;
    }
    ApplyText(file, preferences);
    return true;
}

bool ReadPrinterPrefs(Preferences* preferences) {
    if (!preferences) return false;
    {
        std::lock_guard<std::mutex> guard(usedMutex);
        if (used) {
            *preferences = *used;
            return true;
        }
    }
    Defaults(preferences);
    std::string file;
    if (ReadDosTextFile(kPrinterPrefsFile, file)) ApplyText(file, preferences);
    return true;
}

}  // namespace prefs
