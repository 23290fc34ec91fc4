/*
 * Writes event lines to standard error: Log checks the environment and hands the answer to
 * LogLine, which only shapes the text.
 */
#include "desktop/service_log.h"

#include <cstdio>
#include <cstdlib>

namespace desktop {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return value != nullptr && *value != 0;
}

}  // namespace

bool UnderServiceManager() {
    return Set("JOURNAL_STREAM") || Set("INVOCATION_ID") || Set("NOTIFY_SOCKET");
}

std::string LogLine(Priority priority, const std::string& text, bool underServiceManager) {
    if (!underServiceManager) return text;
    std::string line = "<" + std::to_string(static_cast<int>(priority)) + ">";
    // A break left in would start a second line without the prefix; Error with "a\r\nb" gives
    // "<3>a  b", a blank for each character.
    for (char c : text) line += c == '\n' || c == '\r' ? ' ' : c;
    return line;
}

void Log(Priority priority, const std::string& text) {
    std::fprintf(stderr, "%s\n", LogLine(priority, text, UnderServiceManager()).c_str());
}

}  // namespace desktop
