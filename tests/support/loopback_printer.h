// A network printer's port on the loopback for tests: a listening socket
// on a free port, which the test accepts from and reads as the printer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

inline sockaddr_in LoopbackAddress(const std::string& port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port.empty() ? 0 : std::stoi(port)));
    return address;
}

// Listens on 127.0.0.1 at `port`, or at a free port when it is empty, which
// `port` then gets; -1 when the port is taken. A backlog of 0 with one
// connection the test does not accept yet makes a printer that does not
// answer: further connections stay unanswered until it is accepted.
inline int ListenOnLoopback(std::string* port, int backlog = 4) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = LoopbackAddress(*port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, backlog) != 0) {
        close(fd);
        return -1;
    }
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    *port = std::to_string(ntohs(address.sin_port));
    return fd;
}

// A connection to the loopback port that the test makes itself, not
// waited for.
inline int ConnectToLoopback(const std::string& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress(port);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

// Reads until the other end closes, at most `limit` bytes.
inline std::string ReadToEnd(int fd, size_t limit = std::string::npos) {
    std::string data;
    char buffer[4096];
    while (data.size() < limit) {
        ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - data.size()));
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}
