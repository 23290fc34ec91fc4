// Reading the fields of a bridge request on the machine's side.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/types.h"

namespace bridge {

// A number field of at most six characters (a position, a size, a
// button), so that it fits a LONG; FALSE for anything else.
inline bool ParseNumber(const std::string& text, LONG* value) {
    if (text.empty() || text.size() > 6) return false;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = static_cast<LONG>(number);
    return true;
}

}  // namespace bridge
