// Which host drawer is a machine's root: the one rule that the machine
// follows when it starts and spoolctl follows to find its socket, so that
// both always meet in the same drawer.
#pragma once

#include <unistd.h>

#include <climits>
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

}  // namespace host
