// The built-in texts of the message catalog, by message id; NULL where an
// id has no text (separators and unused ids).
#pragma once

#include "core/message_ids.h"
#include "platform/types.h"

extern const CONST_STRPTR builtinTexts[MSG_LAST + 1];
