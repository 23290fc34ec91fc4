// Reading the loopback ports' settings (port_settings.h).
#include "host/port_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/host_conf.h"

namespace bridge {

namespace {

const ULONG defaultIdleSeconds = 90;
// Ten minutes: a whole job of many megabytes comes over the loopback in
// seconds, while four connections kept slow hold the port no longer.
const ULONG defaultJobSeconds = 600;

ULONG PortTimeoutSetting(const char* key, ULONG seconds) {
    const char* value = host::HostConfValue("bridge", key);
    if (!value) return seconds;
    char* end;
    long given = strtol(value, &end, 10);
    // Zero does not switch the time-out off: "0", like "90s", is reported and gives `seconds`.
    if (*value && !*end && given >= 1 && given <= 86400) return static_cast<ULONG>(given);
    host::ReportBadHostConfValue("bridge", key, "a number of seconds from 1 to 86400");
    return seconds;
}

}  // namespace

// Turns text values from host.conf into numbers: a bad port counts as 0, a bad time-out as the
// caller's default, so callers have no separate error to handle.
int PortSetting(const char* key, int onPort) {
    const char* value = host::HostConfValue("bridge", key);
    if (!value || !strcmp(value, "off") || !strcmp(value, "no")) return 0;
    if (!strcmp(value, "on") || !strcmp(value, "yes")) return onPort;
    char* end;
    long port = strtol(value, &end, 10);
    // An empty value or one without digits parses as 0 and an overflow as LONG_MAX, so the range
    // test refuses them; "9100x" stops at the x and fails on *end.
    if (*end || port <= 0 || port > 65535) {
        fprintf(stderr, "host.conf: [bridge] %s = %s: not on, off or a port number\n", key, value);
        return 0;
    }
    return static_cast<int>(port);
}

PortLimits PortLimitsSetting(const char* key) {
    std::string port = key;
    PortLimits limits;
    limits.idleSeconds = PortTimeoutSetting((port + "_timeout").c_str(), defaultIdleSeconds);
    limits.jobSeconds = PortTimeoutSetting((port + "_joblimit").c_str(), defaultJobSeconds);
    return limits;
}

}  // namespace bridge
