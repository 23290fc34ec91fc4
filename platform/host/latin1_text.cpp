// UTF-8 into Latin-1 (latin1_text.h).
#include "host/latin1_text.h"

namespace bridge {

namespace {

// The length of a sequence led by `lead` (2 to 4), 0 for no lead byte.
size_t LeadLength(unsigned char lead) {
    // C0 and C1 could only lead overlong forms, so they count as no lead; F5 and up would pass
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool Continues(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string Latin1Text::Add(const std::string& utf8) {
    std::string text = pending_ + utf8;
    pending_.clear();
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        auto lead = static_cast<unsigned char>(text[at]);
        size_t length = LeadLength(lead);
        size_t have = 1;
        while (have < length && at + have < text.size() && Continues(static_cast<unsigned char>(text[at + have])))
            ++have;
        // E9 followed by a blank looks like a three-byte lead without its continuation, so E9 goes
        // out as it is and the blank is read afresh.
        if (length == 0 || (have < length && at + have < text.size())) {
            out += text[at++];  // no sequence: a Latin-1 byte
            continue;
        }
        if (have < length) {
            pending_ = text.substr(at);  // cut by the piece's end
            break;
        }
        // The mask keeps the lead's payload bits: C3 A9 gives 3, then 3 << 6 | 29 hex = E9.
        unsigned code = lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        // E0 83 A9 also yields E9 but is overlong, so it becomes '?'.
        bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        out += code <= 0xFF && !overlong ? static_cast<char>(code) : '?';
        at += length;
    }
    return out;
}

std::string Latin1Text::End() {
    // Swapping empties pending_, so a second call returns nothing.
    std::string rest;
    rest.swap(pending_);
    return rest;
}

}  // namespace bridge
