// Reading host.conf, and its defaults for a first start.
#include "machine/host_conf.h"

#include <strings.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace host {

namespace {

// Turns the text of host.conf into a flat list of settings, each carrying its section name, and
// answers queries by scanning that list. LoadHostConf reads the file, or writes the default text
// when it cannot open one, and passes the text to ParseHostConf, which replaces the whole list.
// Lookups by key go through Find, while the section queries walk the list themselves. Pointers
// handed out by HostConfValue point into the list, so they hold only until it is next parsed or
// cleared.
struct Setting {
    std::string section;
    std::string key;
    std::string value;
    int line;  // in host.conf, for reports
};
std::vector<Setting> settings;

// Stripping "\r" as well lets a file with CRLF line ends parse like one with plain line ends. Text
// of nothing but blanks gives an empty string, which the parser takes for a blank line.
std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// The last of several settings of one key wins.
const Setting* Find(const char* section, const char* key) {
    // The scan runs to the end instead of stopping at the first match, so a later line overrides
    // an earlier one even when the section was opened twice. The result points into the settings
    // list and must not be kept across a new parse.
    const Setting* found = nullptr;
    for (const Setting& setting : settings) {
        if (strcasecmp(setting.section.c_str(), section) == 0 && strcasecmp(setting.key.c_str(), key) == 0) {
            found = &setting;
        }
    }
    return found;
}

// Each setting in this text stands behind a '#', so parsing it yields section headers but no
// settings, and readers fall back on their own defaults. A line added here without the '#' would
// take effect on a first start.
const char defaultText[] =
    "# host.conf: how this machine meets its host. Lines are \"key = value\"\n"
    "# inside [sections]; '#' starts a comment. Relative host paths are taken\n"
    "# from the root (the drawer that holds this file). Remove the '#' in\n"
    "# front of a setting to use it; the values shown are the defaults.\n"
    "\n"
    "[assigns]\n"
    "# NAME = host drawer: NAME: in a DOS path then means that drawer.\n"
    "# The standard assigns: T = T, SYS = Sys, ENV = Env, DEVS = Devs,\n"
    "# LOCALE = Locale, HELP = Help, and PROGDIR = the program's own drawer\n"
    "# in the root, named after the program (it holds the program's icon).\n"
    "# PROGDIR = Spoolsteward\n"
    "# WORK = /home/me/Documents\n"
    "\n"
    "[display]\n"
    "# backend = sdl or headless; by default sdl when a display is there.\n"
    "# backend = sdl\n"
    "# The default public screen and its fonts (NAME/SIZE; terminus.font,\n"
    "# topaz.font and the DejaVu families, or a font file's path):\n"
    "# screen = 800x600\n"
    "# screen_font = terminus.font/14\n"
    "# default_font = terminus.font/12\n"
    "# Each screen pixel shown as scale x scale host pixels (sdl):\n"
    "# scale = 1\n"
    "# More public screens beside Workbench, separated by commas:\n"
    "# public_screens =\n"
    "# Seconds until a requester nobody answers takes its default (headless):\n"
    "# requester_timeout = 30\n"
    "\n"
    "[workbench]\n"
    "# The host drawer shown as the disk Home (Home:); ~ is your home:\n"
    "# home = ~\n"
    "\n"
    "[parallel.device]\n"
    "# unit0 = where unit 0's data goes: file:PATH, device:PATH (for example\n"
    "# device:/dev/usb/lp0), tcp:HOST:PORT, or simulated.\n"
    "# unit0 = file:Output/parallel0\n"
    "# simulated:PATH prints into PATH (default Output/parallelN) and takes its\n"
    "# state from \"spoolctl printer\". devicequery = no: the device does not\n"
    "# answer NSCMD_DEVICEQUERY.\n"
    "# devicequery = yes\n"
    "\n"
    "[serial.device]\n"
    "# unit0 = file:Output/serial0\n"
    "\n"
    "# Any other [NAME.device] section with unitN lines makes a port device of\n"
    "# that name; type = parallel or serial (default parallel), for example:\n"
    "# [usbprinter.device]\n"
    "# type = parallel\n"
    "# unit0 = device:/dev/usb/lp0\n"
    "\n"
    "[bridge]\n"
    "# printport = on takes raw print jobs on 127.0.0.1:9100 (or a port number\n"
    "# given here), one job per connection; every local user can reach it.\n"
    "# printport = off\n"
    "# Seconds a print port connection may send nothing before it ends (what\n"
    "# it sent is printed):\n"
    "# printport_timeout = 90\n"
    "# Seconds a print port job may take in all, however steadily it comes\n"
    "# (one cut off is dropped):\n"
    "# printport_joblimit = 600\n"
    "# lpdport = on takes LPD print jobs (RFC 1179) on 127.0.0.1:515 (or a port\n"
    "# number given here, above 1023 without root); every local user can reach\n"
    "# it. lpdport_timeout: seconds a connection may send nothing;\n"
    "# lpdport_joblimit: seconds a job may take in all.\n"
    "# lpdport = off\n"
    "# lpdport_timeout = 90\n"
    "# lpdport_joblimit = 600\n";

}  // namespace

const char* DefaultHostConf() {
    return defaultText;
}

void ClearHostConf() {
    settings.clear();
}

void ParseHostConf(const std::string& text) {
    // The old list goes first, so a second parse replaces the configuration and does not add to
    // it.
    settings.clear();
    std::istringstream lines(text);
    std::string line;
    // Settings above the first header are filed under the empty section name.
    std::string section;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so that the number in a report
        // matches the line in the file.
        ++number;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (trimmed.front() == '[' && trimmed.back() == ']') {
            // The inside is trimmed too, so "[ assigns ]" and "[assigns]" name the same section.
            section = Trim(trimmed.substr(1, trimmed.size() - 2));
            continue;
        }
        // The split is at the first '=', so "a = b=c" gives key "a" and value "b=c". A line that
        // starts with '=' has no key and is reported. A '#' further along a line is part of the
        // value, since comments are recognised only at a line's start.
        size_t equals = trimmed.find('=');
        if (equals == std::string::npos || equals == 0) {
            fprintf(stderr, "host.conf:%d: ignored, not \"key = value\": %s\n", number, trimmed.c_str());
            continue;
        }
        settings.push_back({section, Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1)), number});
    }
}

bool LoadHostConf(const std::string& root) {
    std::string path = root + "/host.conf";
    std::ifstream in(path);
    if (!in) {
        std::ofstream out(path);
        if (!out) {
            fprintf(stderr, "spoolsteward: cannot write %s\n", path.c_str());
            return false;
        }
        out << defaultText;
        // Parsing the defaults also clears whatever settings an earlier load left behind.
        ParseHostConf(defaultText);
        return static_cast<bool>(out);
    }
    std::stringstream text;
    text << in.rdbuf();
    ParseHostConf(text.str());
    return true;
}

const char* HostConfValue(const char* section, const char* key) {
    const Setting* found = Find(section, key);
    // A key set to nothing, as in "key =", yields an empty string and not NULL, so callers can
    // tell it from a key that is not set.
    return found ? found->value.c_str() : nullptr;
}

void ReportBadHostConfValue(const char* section, const char* key, const char* expected) {
    // Find picks the same setting that HostConfValue returned, so the reported line is the one
    // whose value was turned down, even if the key occurs several times.
    if (const Setting* found = Find(section, key)) {
        fprintf(stderr, "host.conf:%d: ignored, not %s: %s = %s\n", found->line, expected, found->key.c_str(),
                found->value.c_str());
    }
}

std::vector<std::pair<std::string, std::string>> HostConfSection(const char* section) {
    std::vector<std::pair<std::string, std::string>> result;
    for (const Setting& setting : settings) {
        // Repeated keys are kept here, unlike in Find. A caller that applies the pairs in order,
        // as SetupAssigns does, still ends up with the last one.
        if (strcasecmp(setting.section.c_str(), section) == 0) result.emplace_back(setting.key, setting.value);
    }
    return result;
}

std::vector<std::string> HostConfSectionNames() {
    std::vector<std::string> names;
    for (const Setting& setting : settings) {
        // Settings of one section usually follow each other, so the last name is tried before the
        // full search. Sections a, a, b, a give a, b. A header without settings under it leaves no
        // entry and is not listed.
        if (names.empty() || names.back() != setting.section) {
            bool known = false;
            for (const std::string& name : names) known = known || name == setting.section;
            if (!known) names.push_back(setting.section);
        }
    }
    return names;
}

}  // namespace host
