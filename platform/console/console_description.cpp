// Reading a console's window description.
#include "console/console_description.h"

#include <strings.h>

#include <cstdlib>
#include <vector>

namespace console {

namespace {

// Splits at each slash and keeps empty pieces, so that a piece's position tells its meaning:
// "10//300" gives "10", "" and "300". There is at least one part, even for an empty text.
std::vector<std::string> SplitSlashes(const char* text) {
    std::vector<std::string> parts(1);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '/') {
            parts.emplace_back();
        } else {
            parts.back().push_back(*p);
        }
    }
    return parts;
}

// An empty field keeps the default; anything else is a whole number from 0.
bool ReadField(const std::string& text, LONG* value) {
    if (text.empty()) return true;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it can't use, so "12a" leaves `end` on the "a" and
    // fails.
    if (*end != '\0' || number < 0 || number > 32767) return false;
    *value = static_cast<LONG>(number);
    return true;
}

void ReadOption(const std::string& option, ConsoleDescription* asked) {
    if (strcasecmp(option.c_str(), "CLOSE") == 0) {
        asked->closeGadget = true;
    } else if (strcasecmp(option.c_str(), "AUTO") == 0) {
        asked->autoOpen = true;
    } else if (strcasecmp(option.c_str(), "WAIT") == 0) {
        asked->waitForClose = true;
    } else if (strncasecmp(option.c_str(), "SCREEN", 6) == 0) {
        // Only the first six letters are compared, so "SCREEN Work" and "SCREENWork" both give
        // "Work". With nothing but spaces after them the name stays empty, which the handler takes
        // as the default screen.
        size_t start = option.find_first_not_of(' ', 6);
        asked->screen = start == std::string::npos ? "" : option.substr(start);
    }
}

}  // namespace

bool ParseConsoleDescription(const char* description, ConsoleDescription* asked) {
    *asked = ConsoleDescription{};
    std::vector<std::string> parts = SplitSlashes(description);
    LONG* fields[] = {&asked->left, &asked->top, &asked->width, &asked->height};
    // A short description is fine: fields that are not there keep their -1.
    for (size_t i = 0; i < 4 && i < parts.size(); ++i) {
        if (!ReadField(parts[i], fields[i])) return false;
    }
    if (parts.size() > 4) asked->title = parts[4];
    // The title ends at the next slash; all after it are options, and unknown ones fall through
    // ReadOption unnoticed.
    for (size_t i = 5; i < parts.size(); ++i) ReadOption(parts[i], asked);
    return true;
}

}  // namespace console
