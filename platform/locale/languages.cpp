// The table of languages and the reading of the host's locale.
#include "locale/languages.h"

#include <cctype>
#include <cstdlib>

namespace locale {

const char* const kBuiltInLanguage = "english";

namespace {

struct KnownLanguage {
    const char* code;  // ISO 639-1, as in LANG
    const char* name;
    const char* yes;
    const char* no;
};

const KnownLanguage kLanguages[] = {
    {"en", "english", "Yes", "No"},    {"de", "deutsch", "Ja", "Nein"},   {"fr", "francais", "Oui", "Non"},
    {"it", "italiano", "S\xEC", "No"}, {"es", "espanol", "S\xED", "No"},  {"nl", "nederlands", "Ja", "Nee"},
    {"sv", "svenska", "Ja", "Nej"},    {"da", "dansk", "Ja", "Nej"},      {"nb", "norsk", "Ja", "Nei"},
    {"no", "norsk", "Ja", "Nei"},      {"fi", "suomi", "Kyll\xE4", "Ei"}, {"pt", "portugues", "Sim", "N\xE3o"},
    {"pl", "polski", "Tak", "Nie"},
};

// The locale setting that decides the language of messages.
const char* MessagesSetting() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return nullptr;
}

}  // namespace

Language HostLanguage() {
    const char* setting = MessagesSetting();
    std::string code;
    // "de_DE.UTF-8@euro": the code is the leading letters. Taking letters
    // only also keeps the drawer name a single path component.
    for (const char* c = setting ? setting : ""; std::isalpha(static_cast<unsigned char>(*c)); ++c) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    if (code.empty() || code == "c" || code == "posix") code = "en";
    for (const KnownLanguage& known : kLanguages) {
        if (code == known.code) return {known.name, known.yes, known.no};
    }
    return {code, kLanguages[0].yes, kLanguages[0].no};
}

}  // namespace locale
