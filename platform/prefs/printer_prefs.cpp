// Reading the printer preferences file.
#include "prefs/printer_prefs.h"

#include <cstring>
#include <sstream>
#include <string>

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

}  // namespace

bool ReadPrinterPrefs(Preferences* preferences) {
    if (!preferences) return false;
    std::memset(preferences, 0, sizeof(*preferences));
    preferences->PrinterPort = PARALLEL_PRINTER;
    std::string file;
    if (!ReadDosTextFile(kPrinterPrefsFile, file)) return true;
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
    return true;
}

}  // namespace prefs
