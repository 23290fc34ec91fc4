// Choosing and creating the root drawer of the machine.
#include "host/root.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// Empty until PrepareRoot succeeds; a failed call leaves the earlier value.
std::string root;

// The drawers the standard assigns and the device sinks point to.
const char* const rootDrawers[] = {"T", "Sys", "Env", "Devs", "Locale", "Output"};

// A directory that exists already counts as made and keeps its mode; stat follows links, so a link
// to a directory will do too.
bool MakeDrawer(const std::string& path, mode_t mode) {
    if (mkdir(path.c_str(), mode) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p for the parents of the root; the root itself is made private.
bool MakeDrawers(const std::string& path) {
    // Starts at 1 to skip the leading slash: "/home/u/x" makes "/home" and "/home/u" here, and
    // "/home/u/x" with the private mode after the loop.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!MakeDrawer(path.substr(0, slash), 0755)) return false;
    }
    return MakeDrawer(path, 0700);
}

}  // namespace

bool PrepareRoot(const char* configured) {
    std::string chosen;
    // An empty string counts as not given, here and for both variables below.
    if (configured && *configured) {
        chosen = configured;
    } else if (const char* env = getenv("SPOOLSTEWARD_ROOT"); env && *env) {
        chosen = env;
    } else {
        const char* home = getenv("HOME");
        if (!home || !*home) {
            fprintf(stderr, "spoolsteward: neither SPOOLSTEWARD_ROOT nor HOME is set\n");
            return false;
        }
        chosen = std::string(home) + "/.local/share/spoolsteward";
    }
    while (chosen.size() > 1 && chosen.back() == '/') chosen.pop_back();
    // Made absolute so that the remembered root still names the same place after a change of
    // working directory.
    if (!chosen.empty() && chosen[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return false;
        chosen = std::string(cwd) + "/" + chosen;
    }
    if (!MakeDrawers(chosen)) {
        fprintf(stderr, "spoolsteward: cannot create the root %s: %s\n", chosen.c_str(), strerror(errno));
        return false;
    }
    for (const char* drawer : rootDrawers) {
        if (!MakeDrawer(chosen + "/" + drawer, 0700)) {
            fprintf(stderr, "spoolsteward: cannot create %s/%s: %s\n", chosen.c_str(), drawer, strerror(errno));
            return false;
        }
    }
    root = chosen;
    return true;
}

const std::string& RootPath() {
    return root;
}

std::string ProgramDrawer() {
    char path[4096];
    // readlink adds no terminator, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return root;
    std::string exe(path, static_cast<size_t>(length));
    size_t slash = exe.rfind('/');
    // A program directly in "/" has its only slash at 0, where substr would give an empty string;
    // "/usr/bin/x" gives "/usr/bin".
    return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace host
