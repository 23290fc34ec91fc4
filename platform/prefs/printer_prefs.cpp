// The printer preferences: the file, its writing, and those in use for this boot.
#include "prefs/printer_prefs.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dos/dos_platform.h"
#include "prefs/dos_text_file.h"
#include "utility/latin1_case.h"

namespace prefs {

// Converts printer preferences between a record and lines of "key value" text, and holds an
// optional in-memory copy that takes precedence over the file. Reading starts from the defaults
// and lets ApplyText pass each line to ApplyPrinterPrefsSetting, which handles device, port and
// unit and leaves other keys to two tables. Saving builds the text from those same tables, so a
// key added to a table is both read and written. UsePrinterPrefs sets or drops the copy, and a
// successful save drops it.
const char* const kPrinterPrefsFile = "ENV:Sys/printer.prefs";

namespace {

// The settings whose value is one word of a list; the word's place is the value.
struct WordSetting {
    const char* key;
    // A pointer to member, so that one loop can serve different fields of the record.
    UBYTE Preferences::*field;
    std::vector<const char*> words;
};
// A word's index is what gets stored: "paper letter" puts 1 in PaperSize. The order must therefore
// agree with constants such as PAPER_A4, which Defaults stores in the same fields; inserting a
// word in the middle would shift those after it.
const WordSetting kWordSettings[] = {
    {"type", &Preferences::PrinterType, {"generic", "postscript", "pcl", "escp2"}},
    {"shade", &Preferences::PrintShade, {"bw", "grey", "colour"}},
    {"dither", &Preferences::PrintDither, {"ordered", "halftone", "diffusion"}},
    {"scaling", &Preferences::PrintScaling, {"fraction", "integer"}},
    {"paper", &Preferences::PaperSize, {"a4", "letter", "legal"}},
    {"channel", &Preferences::PrintChannel, {"text", "binary"}},
};

// The settings whose value is a number in a range.
struct NumberSetting {
    const char* key;
    // Each table row sets one of these two pointers and leaves the other null, according to the
    // width of the field. The bounds below are inclusive and must fit that width.
    UBYTE Preferences::*byteField;
    UWORD Preferences::*wordField;
    unsigned long low;
    unsigned long high;
};
const NumberSetting kNumberSettings[] = {
    {"threshold", &Preferences::PrintThreshold, nullptr, 1, 15},
    {"density", &Preferences::PrintDensity, nullptr, 1, 7},
    {"maxwidth", nullptr, &Preferences::PrintMaxWidth, 0, 9999},
    {"maxheight", nullptr, &Preferences::PrintMaxHeight, 0, 9999},
};

bool Number(const std::string& value, unsigned long* number) {
    // Four digits at most keeps the value within 9999, so std::stoul cannot overflow or throw. The
    // digit check also refuses signs and blanks: "0008" gives 8, but "-8" and "00008" are refused.
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos) return false;
    *number = std::stoul(value);
    return true;
}

void ApplyGraphicsSetting(const std::string& key, const std::string& value, Preferences* preferences) {
    for (const WordSetting& setting : kWordSettings) {
        if (key != setting.key) continue;
        for (size_t i = 0; i < setting.words.size(); ++i) {
            // The word is matched ignoring case, whereas the key above must match exactly. An
            // unknown word leaves the field as it was.
            if (utility::Stricmp(value.c_str(), setting.words[i]) == 0) preferences->*setting.field = UBYTE(i);
        }
    }
    unsigned long number;
    for (const NumberSetting& setting : kNumberSettings) {
        // Number runs before the range tests because it is what fills in number. "threshold 16"
        // parses but exceeds 15, so the earlier threshold stays.
        if (key != setting.key || !Number(value, &number) || number < setting.low || number > setting.high) continue;
        if (setting.byteField) preferences->*setting.byteField = UBYTE(number);
        if (setting.wordField) preferences->*setting.wordField = UWORD(number);
    }
}

std::string GraphicsText(const Preferences& preferences) {
    std::string text;
    for (const WordSetting& setting : kWordSettings) {
        UBYTE value = preferences.*setting.field;
        // A value beyond the word list has no text form, so its line is left out and reading the
        // file back gives the default for it.
        if (value < setting.words.size()) text += std::string(setting.key) + " " + setting.words[value] + "\n";
    }
    for (const NumberSetting& setting : kNumberSettings) {
        unsigned long value = setting.byteField ? preferences.*setting.byteField : preferences.*setting.wordField;
        text += std::string(setting.key) + " " + std::to_string(value) + "\n";
    }
    return text;
}

}  // namespace

void ApplyPrinterPrefsSetting(const std::string& key, const std::string& value, Preferences* preferences) {
    if (key == "device") {
        // The field keeps room for its NUL; a longer name is no device
        // name this record can hold, so it is not taken at all.
        if (value.size() < DEVNAME_SIZE) std::strcpy(preferences->PrtDevName, value.c_str());
    } else if (key == "port") {
        // Two separate tests, so a word that is neither leaves the port unchanged.
        if (utility::Stricmp(value.c_str(), "parallel") == 0) preferences->PrinterPort = PARALLEL_PRINTER;
        if (utility::Stricmp(value.c_str(), "serial") == 0) preferences->PrinterPort = SERIAL_PRINTER;
    } else if (key == "unit") {
        // Three digits at most keeps std::stoul from overflowing, and the test against 255 then
        // keeps the number within the UBYTE: "unit 255" is taken, "unit 256" is ignored.
        if (!value.empty() && value.size() <= 3 && value.find_first_not_of("0123456789") == std::string::npos) {
            unsigned long unit = std::stoul(value);
            if (unit <= 255) preferences->DefaultPrtUnit = static_cast<UBYTE>(unit);
        }
    } else {
        ApplyGraphicsSetting(key, value, preferences);
    }
}

namespace {

// Guards the copy below, which is replaced and read as a whole record, so that a reader cannot see
// one half changed.
std::mutex usedMutex;
std::optional<Preferences> used;  // usedMutex

std::string PrefsText(const Preferences& preferences) {
    std::string text = "# The printer preferences\n";
    text += preferences.PrinterPort == SERIAL_PRINTER ? "port serial\n" : "port parallel\n";
    text += "unit " + std::to_string(preferences.DefaultPrtUnit) + "\n";
    // strnlen stops at the field's size, so a name that fills it without a NUL is not read past
    // its end. An empty name gets no line, and the defaults restore it as empty.
    std::string device(preferences.PrtDevName, strnlen(preferences.PrtDevName, DEVNAME_SIZE));
    if (!device.empty()) text += "device " + device + "\n";
    return text + GraphicsText(preferences);
}

}  // namespace

void UsePrinterPrefs(const Preferences* preferences) {
    std::lock_guard<std::mutex> guard(usedMutex);
    if (preferences) {
        // The record is copied, so the caller may change or free its own afterwards.
        used = *preferences;
    } else {
        used.reset();
    }
}

bool SavePrinterPrefs(const Preferences* preferences) {
    if (!preferences) return false;
    if (!WriteDosTextFile(kPrinterPrefsFile, PrefsText(*preferences))) return false;
    // Dropped only after the write has succeeded; otherwise a failed save would also lose the
    // preferences in use. From here on ReadPrinterPrefs goes to the file again.
    UsePrinterPrefs(nullptr);
    return true;
}

namespace {

void Defaults(Preferences* preferences) {
    // Zeroing supplies the defaults not named below: unit 0, an empty device name and 0 for both
    // maximum sizes.
    std::memset(preferences, 0, sizeof(*preferences));
    preferences->PrinterPort = PARALLEL_PRINTER;
    preferences->PrinterType = PT_GENERIC;
    preferences->PrintShade = SHADE_GREYSCALE;
    preferences->PrintDither = DITHER_ORDERED;
    preferences->PrintThreshold = 8;
    preferences->PrintDensity = 3;
    preferences->PrintScaling = SCALE_FRACTION;
    preferences->PaperSize = PAPER_A4;
    preferences->PrintChannel = CHANNEL_TEXT;
}

void ApplyText(const std::string& file, Preferences* preferences) {
    std::istringstream lines(file);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, value, extra;
        // Skips blank lines, where no key can be read, and comments.
        if (!(words >> key) || key[0] == '#') continue;
        // A key on its own leaves the value empty. The other settings refuse that, but a bare
        // "device" clears the device name.
        words >> value;
        // A line of three or more words is dropped whole, so "device my printer" does not set the
        // name to "my".
        if (words >> extra) continue;  // names hold no blanks
        ApplyPrinterPrefsSetting(key, value, preferences);
    }
}

}  // namespace

bool ReadPrinterPrefsFile(CONST_STRPTR name, Preferences* preferences) {
    if (!preferences) return false;
    // Filled in before the file is read, so after a failure the record holds the defaults.
    Defaults(preferences);
    std::string file;
    if (!ReadDosTextFile(name, file)) {
        // ReadDosTextFile keeps the caller's IoErr; this caller learns why.
        dos::HostPath resolved;
        if (dos::ResolvePath(name, resolved)) {
            // A name that resolves to an existing object which still could not be read is reported
            // as read-protected, otherwise as not found.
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
        // The lock covers just the check and the copy; it is released before the slower file
        // access below.
        std::lock_guard<std::mutex> guard(usedMutex);
        if (used) {
            *preferences = *used;
            return true;
        }
    }
    Defaults(preferences);
    std::string file;
    // Text from a read that failed partway is not applied, so the result is then the plain
    // defaults. A missing file is no error here.
    if (ReadDosTextFile(kPrinterPrefsFile, file)) ApplyText(file, preferences);
    return true;
}

}  // namespace prefs
