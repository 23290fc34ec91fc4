// An LPD client for tests (RFC 1179): connects to the LPD input on the
// loopback and speaks to it byte by byte, so that a test can send a whole
// job, a broken one, or stop anywhere in the middle.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

// A loopback port nobody listens on right now.
inline int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

class LpdClient {
public:
    // Connects to 127.0.0.1:`port`; reads wait at most `seconds`, so that a
    // server that never answers fails the test instead of hanging it.
    explicit LpdClient(int port, int seconds = 20) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval limit{seconds, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
    }
    ~LpdClient() { Close(); }
    LpdClient(const LpdClient&) = delete;
    LpdClient& operator=(const LpdClient&) = delete;

    bool Connected() const { return fd_ >= 0; }

    bool Send(const std::string& bytes) {
        return fd_ >= 0 && send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // The next answer byte: 0 yes, another value no, -1 when the
    // connection ended (or nothing came in time).
    int Answer() {
        unsigned char byte;
        return fd_ >= 0 && read(fd_, &byte, 1) == 1 ? byte : -1;
    }

    // "Receive a printer job" for `queue`; its answer.
    int ReceiveJob(const std::string& queue = "spoolsteward") { return Send("\x02" + queue + "\n") ? Answer() : -1; }

    // A control file ('\x02') or data file ('\x03') as LPD sends it: its
    // line, the data and the NUL once the line is answered. The first
    // answer that is not yes, else the file's.
    int SendFile(char code, const std::string& name, const std::string& data) {
        if (!Send(std::string(1, code) + std::to_string(data.size()) + " " + name + "\n")) return -1;
        int answer = Answer();
        if (answer != 0) return answer;
        return Send(data + std::string(1, '\0')) ? Answer() : -1;
    }
    int SendControlFile(const std::string& name, const std::string& text) { return SendFile('\x02', name, text); }
    int SendDataFile(const std::string& name, const std::string& data) { return SendFile('\x03', name, data); }

    // Everything the server sends until it closes the connection.
    std::string ReadToEnd() {
        std::string text;
        char buffer[4096];
        for (ssize_t n; fd_ >= 0 && (n = read(fd_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        return text;
    }

    // Whether the server has closed the connection: nothing more comes
    // and the read sees its end (a handshake: the server is done with it).
    bool EndedByServer() {
        char byte;
        return fd_ >= 0 && read(fd_, &byte, 1) == 0;
    }

    // Whether anything comes from the server (an answer, or its close)
    // within `ms` milliseconds.
    bool RepliesWithin(int ms) {
        pollfd wait = {fd_, POLLIN, 0};
        return fd_ >= 0 && poll(&wait, 1, ms) == 1;
    }

    // Whether the server closes the connection within `ms` milliseconds,
    // with nothing more sent before.
    bool EndsWithin(int ms) {
        pollfd wait = {fd_, POLLIN, 0};
        return fd_ >= 0 && poll(&wait, 1, ms) == 1 && EndedByServer();
    }

    // The client sends nothing more: the server reads the connection's end.
    void EndSending() {
        if (fd_ >= 0) shutdown(fd_, SHUT_WR);
    }

    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};
