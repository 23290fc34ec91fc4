// ParseIconFile and FormatIconFile; see icon_file.h.
//
// Every line is "key = value". The value is everything after the first
// '=', less one blank that follows it and a carriage return that ends the
// line, so that any tool type (an '=' of its own, blanks at either end,
// empty) reads back exactly as written. Numbers and type names may carry
// blanks around them.
#include "icon/icon_file.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>

#include "icon/base64.h"

namespace icon {

namespace {

// Reads the text of an icon file into an IconRecord and writes a record back as such text.
// ParseIconFile takes the text line by line, insists on the version line first, and collects the
// picture lines to decode them together at the end. FormatIconFile checks the whole record before
// it writes anything, and leaves out values that equal the record's defaults, which parsing then
// restores.
constexpr LONG kVersion = 1;
const size_t kPictureLine = 76;  // base64 characters per picture line

// Indexed by the type's number, with no name for 0. The table must reach kLastType, because
// ParseType and FormatIconFile index it up to there.
const char* const kTypeNames[] = {nullptr, "disk", "drawer", "tool", "project", "garbage", "device", "kick", "appicon"};
constexpr UBYTE kLastType = WBAPPICON;

std::string Trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

bool ParseNumber(const std::string& text, LONG& value) {
    std::string number = Trim(text);
    // Eleven characters are just enough for "-2147483648". A ten-digit number such as 2147483648
    // passes here and is refused by the range check below.
    if (number.empty() || number.size() > 11) return false;
    size_t digits = number[0] == '-' ? 1 : 0;
    if (digits == number.size()) return false;
    for (size_t i = digits; i < number.size(); ++i) {
        if (number[i] < '0' || number[i] > '9') return false;
    }
    errno = 0;
    long long parsed = std::strtoll(number.c_str(), nullptr, 10);
    if (errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<LONG>(parsed);
    return true;
}

bool ParseType(const std::string& text, UBYTE& type) {
    std::string name = Trim(text);
    // Starts at 1 because entry 0 is null, which strcasecmp cannot compare.
    for (UBYTE t = 1; t <= kLastType; ++t) {
        if (strcasecmp(name.c_str(), kTypeNames[t]) == 0) {
            type = t;
            return true;
        }
    }
    return false;
}

// One line of text: no line break inside.
bool Storable(const std::string& text) {
    // The zero byte needs its own search, as it would end the character list given to
    // find_first_of.
    return text.find_first_of("\r\n") == std::string::npos && text.find('\0') == std::string::npos;
}

}  // namespace

// The record is reset first and filled as lines are read, so after FALSE it may hold part of the
// file.
bool ParseIconFile(const std::string& text, IconRecord& record) {
    record = IconRecord();
    bool seenType = false, seenTool = false, seenStack = false, seenX = false, seenY = false;
    std::string picture;
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        // Blank lines and '#' comments are skipped only after the version line; at the top of the
        // file they make it invalid.
        if (!first && (trimmed.empty() || trimmed[0] == '#')) continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos) return false;
        std::string key = Trim(line.substr(0, equals));
        std::string value = line.substr(equals + 1);
        // Just one blank goes: "tooltype =  A=B" with two blanks gives " A=B", keeping the second
        // blank and the later '='.
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        if (first) {
            // The file names its format and version first.
            LONG version = 0;
            if (strcasecmp(key.c_str(), "icon") != 0 || !ParseNumber(value, version) || version != kVersion)
                return false;
            first = false;
            continue;
        }
        // Returns false on a key's second appearance. Tool types and picture lines may repeat and
        // do not use it.
        auto once = [](bool& seen) {
            if (seen) return false;
            seen = true;
            return true;
        };
        if (strcasecmp(key.c_str(), "tooltype") == 0) {
            record.toolTypes.push_back(value);
        } else if (strcasecmp(key.c_str(), "picture") == 0) {
            // Pieces are joined before decoding, so a line may break anywhere in the base64 text.
            picture += Trim(value);
        } else if (strcasecmp(key.c_str(), "type") == 0) {
            if (!once(seenType) || !ParseType(value, record.type)) return false;
        } else if (strcasecmp(key.c_str(), "defaulttool") == 0) {
            if (!once(seenTool)) return false;
            record.hasDefaultTool = true;
            record.defaultTool = value;
        } else if (strcasecmp(key.c_str(), "stack") == 0) {
            if (!once(seenStack) || !ParseNumber(value, record.stackSize) || record.stackSize < 0) return false;
        } else if (strcasecmp(key.c_str(), "x") == 0) {
            if (!once(seenX) || !ParseNumber(value, record.x)) return false;
        } else if (strcasecmp(key.c_str(), "y") == 0) {
            if (!once(seenY) || !ParseNumber(value, record.y)) return false;
        } else {
            return false;
        }
    }
    // A text without any line leaves first set; a type is the one other entry a file must have.
    if (first || !seenType) return false;
    // A failed decode can leave the bytes of its earlier groups behind, so they are cleared to
    // give no picture instead of a broken one.
    if (!DecodeBase64(picture, record.png)) record.png.clear();
    return true;
}

bool FormatIconFile(const IconRecord& record, std::string& text) {
    if (record.type < 1 || record.type > kLastType || record.stackSize < 0) return false;
    if (record.hasDefaultTool && !Storable(record.defaultTool)) return false;
    // Checked before text is assigned, so a refused record leaves the caller's text as it was.
    for (const std::string& toolType : record.toolTypes) {
        if (!Storable(toolType)) return false;
    }
    text = "icon = " + std::to_string(kVersion) + "\n";
    text += std::string("type = ") + kTypeNames[record.type] + "\n";
    if (record.hasDefaultTool) text += "defaulttool = " + record.defaultTool + "\n";
    if (record.stackSize != 0) text += "stack = " + std::to_string(record.stackSize) + "\n";
    if (record.x != NO_ICON_POSITION) text += "x = " + std::to_string(record.x) + "\n";
    if (record.y != NO_ICON_POSITION) text += "y = " + std::to_string(record.y) + "\n";
    for (const std::string& toolType : record.toolTypes) text += "tooltype = " + toolType + "\n";
    std::string picture = EncodeBase64(record.png);
    // A PNG of 100 bytes encodes to 136 characters and fills two lines, of 76 and 60. An empty one
    // writes no picture line.
    for (size_t i = 0; i < picture.size(); i += kPictureLine) {
        text += "picture = " + picture.substr(i, kPictureLine) + "\n";
    }
    return true;
}

}  // namespace icon
