// The host's standard error as a service manager reads it. Started by one
// (JOURNAL_STREAM, INVOCATION_ID or NOTIFY_SOCKET set), the machine's
// lines about events that want the user carry the priority prefix the
// journal understands ("<3>" error, "<4>" warning, "<5>" notice) and are
// one line each; elsewhere they stay as they always were.
#pragma once

#include <string>

namespace desktop {

enum class Priority { Error = 3, Warning = 4, Notice = 5 };

// Read from the environment on each call, so a test may change it.
bool UnderServiceManager();
// `text` as it goes to standard error: prefixed and on one line (each
// line break a blank) under a service manager, else unchanged.
std::string LogLine(Priority priority, const std::string& text, bool underServiceManager);
// Writes LogLine's line and a line break to standard error.
void Log(Priority priority, const std::string& text);

}  // namespace desktop
