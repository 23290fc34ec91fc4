// The host.conf settings of the loopback ports, read alike for each
// ([bridge] printport, lpdport and their time-outs).
#pragma once

#include "host/port_listener.h"
#include "platform/types.h"

namespace bridge {

// The port `key` asks for: "on" (or "yes") gives `onPort`, a number that
// port, "off" (or "no", or no setting) 0. Anything else is reported on
// stderr and counts as off.
int PortSetting(const char* key, int onPort);

// The time-outs of the port `key`: `key`_timeout, 90 seconds by default,
// and `key`_joblimit, 600 seconds by default; each from 1 to 86400 (a bad
// value is reported and the default kept).
PortLimits PortLimitsSetting(const char* key);

}  // namespace bridge
