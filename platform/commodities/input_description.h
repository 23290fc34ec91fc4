// Input descriptions: the text of a commodity filter, such as "shift alt p",
// turned into an input expression (IX), and events matched against one.
// The language is described in platform/commodities.h.
#pragma once

#include "platform/commodities.h"

namespace cx {

// Fills *ix and returns true when the text parses; false (ix untouched)
// otherwise. NULL does not parse.
bool ParseDescription(CONST_STRPTR text, IX* ix);
bool MatchExpression(const InputEvent* event, const IX* ix);

}  // namespace cx
