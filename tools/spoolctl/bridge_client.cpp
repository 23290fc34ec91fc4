// Asking the machine through the root's bridge socket.
#include "bridge_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bridge_protocol.h"
#include "machine_root.h"

namespace spoolctl {

namespace {

// Only the text is set; reached and ok keep their false defaults, which is how Print in
// spoolctl.cpp tells an unreachable machine from a refused job.
Answer NotReached(const std::string& why) {
    Answer answer;
    answer.text = why;
    return answer;
}

}  // namespace

// ENOENT (no socket file) and ECONNREFUSED (nobody listening on it) both get the second text.
std::string WhyNotConnected(int error, const std::string& root) {
    if (error == EACCES || error == EPERM) {
        return "the Spoolsteward of " + root + " cannot be reached: " + strerror(error) +
               " (its root and socket are its user's only)";
    }
    return "no Spoolsteward runs for " + root;
}

Answer Ask(const std::vector<std::string>& fields, int fd) {
    std::string root = host::FindRoot();
    if (root.empty()) return NotReached("neither SPOOLSTEWARD_ROOT nor HOME is set");
    std::string path = host::BridgeSocketPath(root);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // This test must stay ahead of the copy: sun_path is a small fixed array and strcpy checks no
    // length.
    if (path.empty())
        return NotReached("the root's path is too long for its socket (and XDG_RUNTIME_DIR is not set): " + root);
    std::strcpy(address.sun_path, path.c_str());
    int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0 || connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Saved first, because close may overwrite errno.
        int error = errno;
        if (sock >= 0) close(sock);
        return NotReached(WhyNotConnected(error, root));
    }
    if (!bridge::SendRequest(sock, fields, fd)) {
        close(sock);
        return NotReached("cannot talk to the Spoolsteward of " + root + ": " + strerror(errno));
    }
    std::string reply;
    bool answered = bridge::ReceiveAnswer(sock, &reply);
    close(sock);
    // The request had already gone out, so reached being false here does not prove that the
    // machine did nothing with it.
    if (!answered) return NotReached("the Spoolsteward of " + root + " ended before answering");
    std::vector<std::string> answerFields = bridge::SplitFields(reply);
    Answer answer;
    answer.reached = true;
    answer.ok = answerFields[0] == "ok";
    // A reply of a single field is a bare status and leaves the text empty.
    answer.text = answerFields.size() > 1 ? answerFields[1] : "";
    return answer;
}

}  // namespace spoolctl
