// See host_text.h.
#include "utility/host_text.h"

#include <cstdio>

namespace utility {

char32_t DecodeUtf8(std::string_view text, size_t at, size_t* length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    *length = 1;
    if (lead < 0x80) return lead;
    size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (size == 0 || lead > 0xF4) return kNotUtf8;
    char32_t code = lead & (0x7F >> size);
    for (size_t i = 1; i < size; ++i) {
        if (at + i >= text.size()) {
            *length = 0;
            return kNotUtf8;
        }
        unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) return kNotUtf8;
        if (i == 1 && ((lead == 0xE0 && next < 0xA0) || (lead == 0xED && next >= 0xA0) ||
                       (lead == 0xF0 && next < 0x90) || (lead == 0xF4 && next >= 0x90)))
            return kNotUtf8;
        code = (code << 6) | (next & 0x3F);
    }
    *length = size;
    return code;
}

namespace {

const char kEscape = '\xA4';  // the Latin-1 currency sign

void AppendUtf8(std::string* text, char32_t code) {
    if (code < 0x80) {
        *text += static_cast<char>(code);
    } else if (code < 0x800) {
        *text += static_cast<char>(0xC0 | (code >> 6));
        *text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *text += static_cast<char>(0xE0 | (code >> 12));
        *text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *text += static_cast<char>(0xF0 | (code >> 18));
        *text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

const char* MachineSubstitute(char32_t code) {
    struct Transliteration {
        char32_t code;
        const char* text;
    };
    static const Transliteration table[] = {
        {0x0141, "L"},   {0x0142, "l"},   {0x0152, "OE"}, {0x0153, "oe"}, {0x0160, "S"},   {0x0161, "s"},
        {0x0178, "Y"},   {0x017D, "Z"},   {0x017E, "z"},  {0x02C6, "^"},  {0x02DC, "~"},   {0x2010, "-"},
        {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},  {0x2014, "-"},  {0x2015, "-"},   {0x2018, "'"},
        {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},  {0x201C, "\""}, {0x201D, "\""},  {0x201E, "\""},
        {0x2022, "*"},   {0x2026, "..."}, {0x2032, "'"},  {0x2033, "\""}, {0x2039, "<"},   {0x203A, ">"},
        {0x20AC, "EUR"}, {0x2122, "TM"},
    };
    for (const Transliteration& t : table) {
        if (t.code == code) return t.text;
    }
    return "?";
}

namespace {

// Whether "¤hex¤" at `at` of a machine name is an escape HostName reads:
// two hex digits for a byte of 0x80 and above, four to six for a code
// point beyond Latin-1 or the sign itself. Upper case only, so that each
// host name has one form. Sets *host to what it stands for and *length.
bool EscapeAt(std::string_view name, size_t at, std::string* host, size_t* length) {
    if (name[at] != kEscape) return false;
    size_t end = name.find(kEscape, at + 1);
    if (end == std::string_view::npos) return false;
    size_t digits = end - at - 1;
    if (digits != 2 && (digits < 4 || digits > 6)) return false;
    char32_t value = 0;
    for (size_t i = at + 1; i < end; ++i) {
        char c = name[i];
        bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
        value = value * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    host->clear();
    if (digits == 2) {
        if (value < 0x80) return false;
        *host += static_cast<char>(value);
    } else {
        bool plain = value < 0x100 && value != 0xA4;
        bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        if (plain || surrogate || value > 0x10FFFF) return false;
        AppendUtf8(host, value);
    }
    *length = end - at + 1;
    return true;
}

// DecodeAt for names, which end where they end: a sequence cut short is
// an invalid byte.
char32_t NameCodeAt(std::string_view name, size_t at, size_t* length) {
    char32_t code = DecodeUtf8(name, at, length);
    if (*length == 0) *length = 1;
    return code;
}

std::string Escape(unsigned value, int digits) {
    char text[16];
    snprintf(text, sizeof text, "%c%0*X%c", kEscape, digits, value, kEscape);
    return text;
}

// Whether HostName would read an escape somewhere in `name`.
bool HoldsEscape(std::string_view name) {
    std::string unused;
    size_t length;
    for (size_t i = name.find(kEscape); i != std::string_view::npos; i = name.find(kEscape, i + 1)) {
        if (EscapeAt(name, i, &unused, &length)) return true;
    }
    return false;
}

}  // namespace

std::string MachineText(std::string_view hostText) {
    return MachineTextStream().Convert(hostText, true);
}

std::string HostText(std::string_view machineText) {
    std::string text;
    for (char c : machineText) AppendUtf8(&text, static_cast<unsigned char>(c));
    return text;
}

bool IsUtf8Text(std::string_view data, bool complete) {
    bool beyondAscii = false;
    for (size_t i = 0; i < data.size();) {
        size_t length;
        char32_t code = DecodeUtf8(data, i, &length);
        if (length == 0) return !complete && beyondAscii;
        if (code == kNotUtf8) return false;
        beyondAscii = beyondAscii || length > 1;
        i += length;
    }
    return beyondAscii;
}

std::u32string Utf8Stream::Decode(std::string_view chunk, bool last) {
    pending_.append(chunk);
    std::u32string characters;
    characters.reserve(pending_.size());
    size_t at = 0;
    while (at < pending_.size()) {
        // ASCII, most of a text, goes a run at a time.
        size_t ascii = at;
        while (ascii < pending_.size() && static_cast<unsigned char>(pending_[ascii]) < 0x80) ++ascii;
        characters.append(pending_.begin() + at, pending_.begin() + ascii);
        at = ascii;
        if (at == pending_.size()) break;
        size_t length;
        char32_t code = DecodeUtf8(pending_, at, &length);
        // A sequence cut at the end waits for the next chunk.
        if (length == 0 && !last) break;
        characters += code == kNotUtf8 ? U'?' : code;
        at += length == 0 ? pending_.size() - at : length;
    }
    pending_.erase(0, at);
    return characters;
}

std::string MachineTextStream::Convert(std::string_view chunk, bool last) {
    std::string text;
    for (char32_t code : characters_.Decode(chunk, last)) {
        if (code < 0x100) {
            text += static_cast<char>(code);
        } else {
            text += MachineSubstitute(code);
        }
    }
    return text;
}

std::string MachineName(std::string_view hostName) {
    bool latin1 = true;
    for (size_t i = 0; i < hostName.size() && latin1;) {
        size_t length;
        char32_t code = NameCodeAt(hostName, i, &length);
        latin1 = code != kNotUtf8 && code < 0x100;
        i += length;
    }
    if (latin1) {
        std::string name = MachineText(hostName);
        if (!HoldsEscape(name)) return name;
    }
    // Escaped: from here on every sign in the name begins an escape.
    std::string name;
    for (size_t i = 0; i < hostName.size();) {
        size_t length;
        char32_t code = NameCodeAt(hostName, i, &length);
        if (code == kNotUtf8) {
            name += Escape(static_cast<unsigned char>(hostName[i]), 2);
            i += 1;
            continue;
        }
        i += length;
        if (code >= 0x100 || code == 0xA4) {
            name += Escape(code, code > 0xFFFF ? 6 : 4);
        } else {
            name += static_cast<char>(code);
        }
    }
    return name;
}

std::string HostName(std::string_view machineName) {
    std::string name;
    for (size_t i = 0; i < machineName.size();) {
        std::string host;
        size_t length;
        if (EscapeAt(machineName, i, &host, &length)) {
            name += host;
            i += length;
        } else {
            AppendUtf8(&name, static_cast<unsigned char>(machineName[i]));
            ++i;
        }
    }
    return name;
}

}  // namespace utility
