// The names table: job names as the host gives them, and what becomes of
// each on the machine and in every output, for the tests of every input
// (tests/e2e/host_text_names_test.cpp) and of the window's rows
// (tests/ui/job_row_names_test.cpp).
#pragma once

#include <string>

struct NameCase {
    std::string given;    // what the host names the job, in UTF-8 or not
    std::string machine;  // the job's name on the machine, Latin-1
    std::string shown;    // the machine's name in UTF-8
    // What the host is shown of the job: a name Latin-1 cannot hold as it
    // was sent, whole; else `shown`.
    std::string sent;
    bool invalid = false;  // not UTF-8: IPP, whose names are UTF-8, refuses it
};

// 30 characters of 90 bytes: a name of the bridge, cut to 25
inline const std::string kLongHostName = [] {
    std::string name;
    for (int i = 0; i < 30; ++i) name += "\xE6\x97\xA5";
    return name;
}();

inline const NameCase kNameCases[] = {
    {"Gr\xC3\xBC\xC3\x9F"
     "e",
     "Gr\xFC\xDF"
     "e",
     "Gr\xC3\xBC\xC3\x9F"
     "e",
     "Gr\xC3\xBC\xC3\x9F"
     "e"},
    {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Report", "??? Report", "??? Report",
     "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Report"},
    {"Rechnung f\xC3\xBCr M\xC3\xBCller & S\xC3\xB6hne", "Rechnung f\xFCr M\xFCller & S\xF6h",
     "Rechnung f\xC3\xBCr M\xC3\xBCller & S\xC3\xB6h",
     "Rechnung f\xC3\xBCr M\xC3\xBCller & S\xC3\xB6h"},  // cut at 25 characters
    {"bad \xFF name", "bad ? name", "bad ? name", "bad ? name", true},
    {"\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x82\xAC", "_Quoted_ EUR", "_Quoted_ EUR",
     "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x82\xAC"},
    {kLongHostName, std::string(25, '?'), std::string(25, '?'), kLongHostName},
};
