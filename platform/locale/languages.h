// The languages the machine knows: the host's language code, the drawer
// name of its catalogs, and its words for yes and no.
#pragma once

#include <string>

namespace locale {

struct Language {
    std::string name;  // drawer name under LOCALE:Catalogs
    const char* yes;   // ISO-8859-1
    const char* no;
};

// The language of the host's locale: LC_ALL, else LC_MESSAGES, else LANG
// (the first one set and not empty), whose leading letters are the code.
// "C", "POSIX" and no setting at all mean English; a language missing from the table keeps its code as the
// drawer name and gets the English words.
Language HostLanguage();

// The drawer name of English, the language programs carry built in.
extern const char* const kBuiltInLanguage;

}  // namespace locale
