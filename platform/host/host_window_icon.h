// The host windows show the program's own icon: the picture of the
// machine's icon `name` (a DOS path without ".info").
#pragma once

#include "platform/types.h"

namespace host {

// FALSE when the icon or its picture cannot be had; the windows then keep
// the host's usual icon.
bool ShowIconOnHostWindows(CONST_STRPTR name);

}  // namespace host
