/*
 * Sends each state as one datagram over a socket opened for that call. An unset or empty
 * NOTIFY_SOCKET counts as success; an unusable address or a failed send returns false.
 */
#include "host/service_notify.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace host {

bool NotifyServiceManager(const char* state) {
    const char* path = std::getenv("NOTIFY_SOCKET");
    if (!path || !*path) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    size_t length = std::strlen(path);
    // '@' names a socket of the abstract namespace.
    if ((path[0] != '/' && path[0] != '@') || length >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path, length);
    if (path[0] == '@') address.sun_path[0] = 0;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Counts only the name's own bytes: an abstract name is compared over its full length, so
    // trailing zeros would address another socket.
    socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
    bool sent = sendto(fd, state, std::strlen(state), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address), size) >= 0;
    close(fd);
    return sent;
}

}  // namespace host
