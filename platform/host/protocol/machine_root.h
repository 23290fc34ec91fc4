// Which host drawer is a machine's root, and where its bridge socket lies:
// the one rule that the machine follows when it starts and spoolctl
// follows to find its socket, so that both always meet in the same place.
#pragma once

#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace host {

// The root when none is chosen: spoolsteward in the user's data drawer,
// $XDG_DATA_HOME when that is an absolute path (the base directory rule
// ignores a relative one), else ~/.local/share; empty when neither is known.
inline std::string DefaultRoot() {
    auto drawer = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path == "/" ? std::string() : path;
    };
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return drawer(xdg) + "/spoolsteward";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    return drawer(home) + "/.local/share/spoolsteward";
}

// `chosen` when given, else $SPOOLSTEWARD_ROOT, else DefaultRoot(): as an
// absolute path without trailing slashes, or empty when none can be known.
inline std::string FindRoot(const char* chosen = nullptr) {
    std::string root;
    if (chosen && *chosen) {
        root = chosen;
    } else if (const char* env = std::getenv("SPOOLSTEWARD_ROOT"); env && *env) {
        root = env;
    } else {
        root = DefaultRoot();
    }
    if (root.empty()) return "";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return "";
        root = std::string(cwd) + "/" + root;
    }
    return root;
}

// The drawer of the sockets of long roots in the runtime drawer `runtime`.
inline std::string BridgeSocketDrawer(std::string runtime) {
    while (runtime.size() > 1 && runtime.back() == '/') runtime.pop_back();
    return runtime + "/spoolsteward";
}

// The bridge socket of the machine on `root`: "spoolsteward.sock" in the
// root, which is private to its user, when that path fits a socket's
// address; else, for a long root, a socket named after the root in the
// user's private runtime drawer, $XDG_RUNTIME_DIR/spoolsteward/. Empty when
// neither fits: such a root cannot be served.
inline std::string BridgeSocketPath(const std::string& root) {
    constexpr size_t kFits = sizeof(sockaddr_un::sun_path);
    std::string inRoot = root + "/spoolsteward.sock";
    if (inRoot.size() < kFits) return inRoot;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return "";
    uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same name on both halves
    for (unsigned char c : root) hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.sock", static_cast<unsigned long long>(hash));
    std::string path = BridgeSocketDrawer(runtime) + name;
    return path.size() < kFits ? path : "";
}

}  // namespace host
