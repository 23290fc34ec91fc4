// Which host drawer is a machine's root: the one rule that the machine
// follows when it starts and spoolctl follows to find its socket, so that
// both always meet in the same drawer.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace host {

// The root when none is chosen: ~/.local/share/spoolsteward, or empty when
// HOME is not set.
inline std::string DefaultRoot() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    std::string root = home;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return (root == "/" ? "" : root) + "/.local/share/spoolsteward";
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

}  // namespace host
