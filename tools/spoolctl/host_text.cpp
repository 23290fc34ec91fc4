// See host_text.h.
#include "host_text.h"

namespace spoolctl {

namespace {

// The length of the valid UTF-8 sequence of more than one byte at `at`,
// or 0 (overlong forms, surrogates and code points past U+10FFFF are no
// valid sequences).
size_t SequenceAt(const std::string& text, size_t at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    unsigned char second = byte(at + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second >= 0xA0) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second >= 0x90) return 0;
    return length;
}

}  // namespace

std::string HostText(const std::string& machineText) {
    std::string text;
    for (size_t i = 0; i < machineText.size();) {
        auto c = static_cast<unsigned char>(machineText[i]);
        size_t length = c < 0x80 ? 1 : SequenceAt(machineText, i);
        if (length > 0) {
            text.append(machineText, i, length);
            i += length;
            continue;
        }
        text += static_cast<char>(0xC0 | (c >> 6));  // U+0080 to U+00FF
        text += static_cast<char>(0x80 | (c & 0x3F));
        ++i;
    }
    return text;
}

size_t HostWidth(const std::string& hostText) {
    size_t width = 0;
    for (char c : hostText) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    }
    return width;
}

}  // namespace spoolctl
