// Formatting the queue for LPD clients (lpd_queue_state.h).
#include "host/lpd_queue_state.h"

#include <vector>

#include "host/protocol/queue_listing.h"

namespace lpd {

namespace {

using namespace bridge;

// Turns a queue listing of tab-separated lines into a padded table for LPD clients.
// FormatQueueState splits the text into lines and each line into fields, then pads them into
// columns, with more of them in the long form. Split keeps empty parts, so that a field's index
// holds even when one before it is empty.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t end = text.find(separator, start);
        // At the last part end is npos, and substr clips the huge count to the rest.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Padded to `width` characters of UTF-8.
std::string Padded(const std::string& text, size_t width) {
    size_t characters = 0;
    // Continuation bytes are not counted, so C3 A9 fills one column.
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    return characters < width ? text + std::string(width - characters, ' ') : text;
}

}  // namespace

std::string FormatQueueState(const std::string& listing, bool longForm) {
    std::string text;
    for (const std::string& line : Split(listing, '\n')) {
        std::vector<std::string> f = Split(line, '\t');
        // This also drops the empty part after a final LF.
        if (f.size() != kHostQueueFields) continue;
        text += Padded(f[kPosition], 4) + Padded(f[kOwner].empty() ? "-" : f[kOwner], 11) + Padded(f[kName], 34);
        if (longForm) text += Padded(f[kFile], 38) + Padded(f[kCopies] + (f[kCopies] == "1" ? " copy" : " copies"), 12);
        text += Padded(f[kSize] + " bytes", 16);
        if (longForm && !f[kDate].empty()) text += Padded(f[kDate], 20);
        text += f[kState] + "\n";
    }
    return text.empty() ? "no entries\n" : text;
}

}  // namespace lpd
