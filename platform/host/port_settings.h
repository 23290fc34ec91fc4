// The host.conf settings of the loopback ports, read alike for each
// ([bridge] printport, lpdport and their time-outs).
#pragma once

#include "platform/types.h"

namespace bridge {

// The port `key` asks for: "on" (or "yes") gives `onPort`, a number that
// port, "off" (or "no", or no setting) 0. Anything else is reported on
// stderr and counts as off.
int PortSetting(const char* key, int onPort);

// The seconds `key` gives, from 1 to 86400, else `seconds` (a bad value is
// reported).
ULONG PortTimeoutSetting(const char* key, ULONG seconds);

}  // namespace bridge
