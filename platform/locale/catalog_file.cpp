// Reading and parsing catalog files.
#include "locale/catalog_file.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace locale {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One UTF-8 character at `text[i]` as ISO-8859-1, advancing i. Characters
// beyond ISO-8859-1 become '?'; a byte that starts no valid sequence is
// taken as ISO-8859-1 itself, so files saved in that encoding work too.
char Latin1At(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (byte(i + k) >> 6) == 2;
    if (!valid || length == 1) {
        ++i;
        return static_cast<char>(lead);
    }
    unsigned long code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (byte(i + k) & 0x3F);
    i += length;
    return code <= 0xFF ? static_cast<char>(code) : '?';
}

// The quoted text that starts at line[i] (the opening quote), with its
// escapes; FALSE when it is not closed or an escape is unknown.
bool ParseQuoted(const std::string& line, size_t i, std::string& text) {
    if (i >= line.size() || line[i] != '"') return false;
    ++i;
    while (i < line.size() && line[i] != '"') {
        if (line[i] != '\\') {
            text += Latin1At(line, i);
            continue;
        }
        if (++i >= line.size()) return false;
        char escape = line[i++];
        switch (escape) {
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case '0':
                text += '\0';
                break;
            case '\\':
                text += '\\';
                break;
            case '"':
                text += '"';
                break;
            case 'x': {
                int high = i < line.size() ? HexValue(line[i]) : -1;
                int low = i + 1 < line.size() ? HexValue(line[i + 1]) : -1;
                if (high < 0 || low < 0) return false;
                text += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    if (i >= line.size()) return false;
    // Nothing but blanks may follow the closing quote.
    for (++i; i < line.size(); ++i) {
        if (!std::isspace(static_cast<unsigned char>(line[i]))) return false;
    }
    return true;
}

void ParseLine(const std::string& line, CatalogTexts& catalog) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') return;
    if (first == "version") {
        long version = 0;
        if (words >> version && version >= 0 && version <= 0xFFFF) catalog.version = static_cast<UWORD>(version);
        return;
    }
    char* end = nullptr;
    long id = std::strtol(first.c_str(), &end, 10);
    if (*end != '\0' || id < 0 || id > 0x7FFFFFFF) return;
    size_t quote = line.find('"');
    std::string text;
    if (quote != std::string::npos && ParseQuoted(line, quote, text)) catalog.texts[static_cast<LONG>(id)] = text;
}

}  // namespace

CatalogTexts ParseCatalog(const std::string& file) {
    CatalogTexts catalog;
    std::istringstream lines(file);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ParseLine(line, catalog);
    }
    return catalog;
}

}  // namespace locale
