// Reading the loopback ports' settings (port_settings.h).
#include "host/port_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/host_conf.h"

namespace bridge {

int PortSetting(const char* key, int onPort) {
    const char* value = host::HostConfValue("bridge", key);
    if (!value || !strcmp(value, "off") || !strcmp(value, "no")) return 0;
    if (!strcmp(value, "on") || !strcmp(value, "yes")) return onPort;
    char* end;
    long port = strtol(value, &end, 10);
    if (*end || port <= 0 || port > 65535) {
        fprintf(stderr, "host.conf: [bridge] %s = %s: not on, off or a port number\n", key, value);
        return 0;
    }
    return static_cast<int>(port);
}

ULONG PortTimeoutSetting(const char* key, ULONG seconds) {
    const char* value = host::HostConfValue("bridge", key);
    if (!value) return seconds;
    char* end;
    long given = strtol(value, &end, 10);
    if (*value && !*end && given >= 1 && given <= 86400) return static_cast<ULONG>(given);
    host::ReportBadHostConfValue("bridge", key, "a number of seconds from 1 to 86400");
    return seconds;
}

}  // namespace bridge
