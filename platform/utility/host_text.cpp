// See host_text.h.
#include "utility/host_text.h"

#include <cstdio>

namespace utility {

namespace {

const char kEscape = '\xA4';  // the Latin-1 currency sign
const char32_t kInvalid = 0xFFFFFFFF;

// The code point of the valid UTF-8 sequence at `at`, and its length in
// *length; kInvalid with *length 1 when none starts there (overlong forms,
// surrogates and code points past U+10FFFF are none), or with *length 0
// when the text ends inside a sequence that may still be valid.
char32_t DecodeAt(std::string_view text, size_t at, size_t* length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    *length = 1;
    if (lead < 0x80) return lead;
    size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (size == 0 || lead > 0xF4) return kInvalid;
    char32_t code = lead & (0x7F >> size);
    for (size_t i = 1; i < size; ++i) {
        if (at + i >= text.size()) {
            *length = 0;
            return kInvalid;
        }
        unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) return kInvalid;
        if (i == 1 && ((lead == 0xE0 && next < 0xA0) || (lead == 0xED && next >= 0xA0) ||
                       (lead == 0xF0 && next < 0x90) || (lead == 0xF4 && next >= 0x90)))
            return kInvalid;
        code = (code << 6) | (next & 0x3F);
    }
    *length = size;
    return code;
}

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

// The substitute of a character beyond Latin-1.
const char* Substitute(char32_t code) {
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
    char32_t code = DecodeAt(name, at, length);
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
    std::string text;
    for (size_t i = 0; i < hostText.size();) {
        size_t length;
        char32_t code = DecodeAt(hostText, i, &length);
        i += length == 0 ? hostText.size() - i : length;
        if (code == kInvalid) {
            text += '?';
        } else if (code < 0x100) {
            text += static_cast<char>(code);
        } else {
            text += Substitute(code);
        }
    }
    return text;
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
        char32_t code = DecodeAt(data, i, &length);
        if (length == 0) return !complete && beyondAscii;
        if (code == kInvalid) return false;
        beyondAscii = beyondAscii || length > 1;
        i += length;
    }
    return beyondAscii;
}

std::string MachineTextStream::Convert(std::string_view chunk, bool last) {
    pending_.append(chunk);
    size_t whole = pending_.size();
    // A sequence cut at the end waits for the next chunk: at most 3 bytes.
    for (size_t back = 1; !last && back <= 3 && back <= pending_.size(); ++back) {
        size_t length;
        size_t at = pending_.size() - back;
        if (DecodeAt(pending_, at, &length) == kInvalid && length == 0) {
            whole = at;
            break;
        }
    }
    std::string text = MachineText(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    return text;
}

std::string MachineName(std::string_view hostName) {
    bool latin1 = true;
    for (size_t i = 0; i < hostName.size() && latin1;) {
        size_t length;
        char32_t code = NameCodeAt(hostName, i, &length);
        latin1 = code != kInvalid && code < 0x100;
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
        if (code == kInvalid) {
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
