/*
 * Drives the argument and pattern parsers with one input cut in two at its first newline. Each
 * entry sets up the buffers a correct caller would supply, so that a crash points to the parser
 * and not to the call. Results are used only after a successful parse, and both entries return 0
 * whatever the parsers answer.
 */
#include "dos_fuzz.h"

#include <string>
#include <vector>

#include "dos/dos_calls.h"
#include "dos/pattern.h"

namespace {

// Splits the input at its first newline.
void Split(const uint8_t* data, size_t size, std::string& first, std::string& rest) {
    // Without a newline the whole input becomes first and rest is empty. Later newlines stay in
    // rest.
    std::string all(reinterpret_cast<const char*>(data), size);
    size_t newline = all.find('\n');
    first = all.substr(0, newline);
    rest = newline == std::string::npos ? std::string() : all.substr(newline + 1);
}

}  // namespace

int FuzzReadArgs(const uint8_t* data, size_t size) {
    std::string tmpl, line;
    Split(data, size, tmpl, line);
    // The template's NULs end it, as a C string would.
    tmpl = tmpl.c_str();
    // One slot per template item, as every caller has.
    size_t items = 1;
    // Commas separate the items, so "A,B" gets two slots and an empty template one.
    for (char c : tmpl) items += c == ',';
    std::vector<intptr_t> array(items, 0);
    RDArgs args{};
    args.RDA_Source.CS_Buffer = line.data();
    args.RDA_Source.CS_Length = static_cast<LONG>(line.size());
    args.RDA_Flags = RDAF_NOPROMPT;
    RDArgs* result = dos::calls::ReadArgs(nullptr, tmpl.c_str(), array.data(), &args);
    if (result) {
        // Touch every value, so that a bad pointer shows.
        volatile size_t sum = 0;
        for (size_t i = 0; i < items; ++i) {
            // DOSTRUE marks a set switch and is no address, so it must not be followed. The other
            // values are read before FreeArgs, which releases what they point to.
            if (array[i] && array[i] != DOSTRUE) sum = sum + *reinterpret_cast<const char*>(array[i]);
        }
        dos::calls::FreeArgs(nullptr, result);
    }
    dos::calls::FindArg(nullptr, tmpl.c_str(), line.c_str());
    CSource source{line.data(), static_cast<LONG>(line.size()), 0};
    char item[32];
    // Stops at the end of the items or an error, and after 64 items at the latest.
    for (int i = 0; i < 64 && dos::calls::ReadItem(nullptr, item, sizeof item, &source) > 0; ++i) {
    }
    return 0;
}

int FuzzPattern(const uint8_t* data, size_t size) {
    std::string pattern, text;
    Split(data, size, pattern, text);
    pattern = pattern.c_str();
    text = text.c_str();
    if (pattern.size() > 256 || text.size() > 256) return 0;  // matching costs grow with both
    // Parsing can lengthen a pattern, so the buffer holds twice its size plus 2: 514 bytes for the
    // longest, 256.
    std::vector<char> parsed(pattern.size() * 2 + 2);
    LONG length = static_cast<LONG>(parsed.size());
    if (dos::calls::ParsePattern(nullptr, pattern.c_str(), parsed.data(), length) >= 0) {
        dos::calls::MatchPattern(nullptr, parsed.data(), text.c_str());
    }
    if (dos::calls::ParsePatternNoCase(nullptr, pattern.c_str(), parsed.data(), length) >= 0) {
        dos::calls::MatchPatternNoCase(nullptr, parsed.data(), text.c_str());
    }
    return 0;
}
