// host.conf: the machine's configuration on the host, read at boot from
// the root. A plain text of sections ("[assigns]") holding "key = value"
// lines; '#' starts a comment line. Every part of the platform reads its
// own section through HostConfValue.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host {

// Reads <root>/host.conf, writing the commented defaults first when it is
// missing. FALSE when it can be neither read nor created.
bool LoadHostConf(const std::string& root);
// Parses a configuration text (what LoadHostConf reads); lines that are
// neither a section, a setting nor a comment are reported on stderr and
// skipped.
void ParseHostConf(const std::string& text);
void ClearHostConf();

// The value of `key` in `section` (both compared ignoring case), or NULL.
const char* HostConfValue(const char* section, const char* key);
// Says on stderr, as a line that is not "key = value" is reported, that
// the value of `key` in `section` is not `expected` ("a number of
// seconds"), so the reader keeps its default. Nothing when it is not set.
void ReportBadHostConfValue(const char* section, const char* key, const char* expected);
// Every setting of a section, in file order.
std::vector<std::pair<std::string, std::string>> HostConfSection(const char* section);

// The names of the sections, in file order, each once.
std::vector<std::string> HostConfSectionNames();

// The text written as host.conf when there is none.
const char* DefaultHostConf();

}  // namespace host
