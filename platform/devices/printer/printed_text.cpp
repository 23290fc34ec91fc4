// See printed_text.h.
#include "devices/printer/printed_text.h"

#include <algorithm>
#include <string_view>

namespace printer {

namespace {

// How much of the text from its first byte beyond ASCII decides the reading.
const size_t kLookAhead = 4096;

bool BeyondAscii(char c) {
    // Plain char may be signed, and a byte such as 0xE9 would then be negative and fail the
    // comparison without the cast.
    return static_cast<UBYTE>(c) >= 0x80;
}

void Scan(std::string_view text, CommandScanner& scanner, PrinterDriver& driver, std::string& out) {
    if (!text.empty()) scanner.Scan(reinterpret_cast<const UBYTE*>(text.data()), text.size(), driver, out);
}

}  // namespace

void PrintedText::Write(const UBYTE* bytes, size_t count, CommandScanner& scanner, PrinterDriver& driver,
                        std::string& out) {
    // Declared at this level because `text` may point into it until the call ends.
    std::string joined;
    std::string_view text(reinterpret_cast<const char*>(bytes), count);
    if (!held_.empty()) {
        joined = held_ + std::string(text);
        held_.clear();
        text = joined;
    }
    if (reading_ == Reading::Undecided) {
        size_t high = size_t(std::find_if(text.begin(), text.end(), BeyondAscii) - text.begin());
        size_t length = 1;
        if (high < text.size()) utility::DecodeUtf8(text, high, &length);
        // A length of 0 means the character is cut at the end. For "ab" and a lone 0xC3, "ab" goes
        // on and 0xC3 is held; a next write of 0xA9 then completes it. Text that is all ASCII
        // leaves nothing held and the reading open.
        if (high == text.size() || length == 0) {
            Scan(text.substr(0, high), scanner, driver, out);
            held_ = text.substr(high);
            return;
        }
        reading_ = utility::IsUtf8Text(text.substr(high, kLookAhead), false) ? Reading::Utf8 : Reading::Latin1;
    }
    if (reading_ == Reading::Latin1) {
        Scan(text, scanner, driver, out);
    } else {
        Hand(utf8_.Decode(text, false), scanner, driver, out);
    }
}

void PrintedText::Flush(CommandScanner& scanner, PrinterDriver& driver, std::string& out) {
    // Bytes are held only while the reading is undecided, so in UTF-8 this hands on nothing.
    Scan(held_, scanner, driver, out);
    held_.clear();
    if (reading_ == Reading::Utf8) Hand(utf8_.Decode("", true), scanner, driver, out);
}

bool PrintedText::AsItIs(const UBYTE* bytes, size_t count) const {
    // Pending bytes must go out ahead of this write, so even plain ASCII has to pass through
    // Write.
    if (!held_.empty() || !utf8_.Idle()) return false;
    return reading_ == Reading::Latin1 || std::none_of(bytes, bytes + count, [](UBYTE b) { return b >= 0x80; });
}

void PrintedText::Hand(const std::u32string& characters, CommandScanner& scanner, PrinterDriver& driver,
                       std::string& out) {
    // Runs of Latin-1 at once; a character beyond it that the driver sets
    // ends the run, any other is its substitute in the run.
    auto beyond = [](char32_t code) { return code >= 0x100; };
    std::string latin1;
    for (auto at = characters.begin(); at != characters.end();) {
        auto end = std::find_if(at, characters.end(), beyond);
        // Narrows each character to one byte, which loses nothing below 0x100.
        latin1.append(at, end);
        if (end == characters.end()) break;
        if (driver.SetsCharacter(*end)) {
            // The run before the character goes first, to keep the order: "a€b" becomes "a", the
            // Euro, then "b".
            Scan(latin1, scanner, driver, out);
            latin1.clear();
            scanner.Character(*end, driver, out);
        } else {
            latin1 += utility::MachineSubstitute(*end);
        }
        at = end + 1;
    }
    Scan(latin1, scanner, driver, out);
}

}  // namespace printer
