// Finding and reading guide files along the library's search path: the
// name relative to a drawer (empty: the caller's current drawer), then
// in HELP:, then in the caller's own drawer, PROGDIR:.
#pragma once

#include <string>

namespace guide {

// The full path of the file found, or empty with IoErr set
// (ERROR_OBJECT_NOT_FOUND when it is nowhere).
std::string FindGuideFile(const std::string& drawer, const std::string& name);
// The file's bytes; false with IoErr set when it cannot be read.
bool ReadGuideFile(const std::string& path, std::string* data);
// The drawer of a full path, for the names of other files its links give.
std::string DrawerOf(const std::string& path);

}  // namespace guide
