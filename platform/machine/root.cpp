// Choosing and creating the root drawer of the machine, and holding it.
//
// One machine per root: two machines on one spool drawer would each save
// their own view of the queue over the other's. The root is held by an
// flock on a file in it, taken before anything in the root is read or
// written and kept for the machine's whole life. The host drops an flock
// when the process ends however it ends, so a crashed machine never
// leaves its root stuck; the lock file itself stays, since removing it
// would let a newcomer lock a fresh file while another still holds the old.
// The lock also tells a live machine from a dead one: only the holder
// replaces the root's bridge socket, so a socket left by a machine that
// died is replaced by the next machine, and a newcomer that finds the
// lock held talks to the socket of a machine that runs.
#include "machine/root.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/protocol/machine_root.h"

namespace host {

namespace {

std::string root;
std::string heldRoot;
int lockFd = -1;

const char lockName[] = "spoolsteward.lock";

// The drawers the standard assigns and the device sinks point to.
const char* const rootDrawers[] = {"T", "Sys", "Env", "Devs", "Locale", "Help", "Output"};

bool MakeDrawer(const std::string& path, mode_t mode) {
    if (mkdir(path.c_str(), mode) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p for the parents of the root; the root itself is made private.
bool MakeDrawers(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!MakeDrawer(path.substr(0, slash), 0755)) return false;
    }
    return MakeDrawer(path, 0700);
}

// Close-on-exec, so that host commands the machine starts (which may
// outlive it) never hold the root.
bool LockRoot(const std::string& path) {
    std::string file = path + "/" + lockName;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        fprintf(stderr, "spoolsteward: cannot open %s: %s\n", file.c_str(), strerror(errno));
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            heldRoot = path;  // the host entry hands its start over to that machine
        } else {
            fprintf(stderr, "spoolsteward: cannot lock %s: %s\n", file.c_str(), strerror(errno));
        }
        close(fd);
        return false;
    }
    lockFd = fd;
    return true;
}

}  // namespace

bool PrepareRoot(const char* configured) {
    ReleaseRoot();
    heldRoot.clear();
    std::string chosen = FindRoot(configured);
    if (chosen.empty()) {
        fprintf(stderr, "spoolsteward: neither SPOOLSTEWARD_ROOT nor HOME is set\n");
        return false;
    }
    if (!MakeDrawers(chosen)) {
        fprintf(stderr, "spoolsteward: cannot create the root %s: %s\n", chosen.c_str(), strerror(errno));
        return false;
    }
    if (!LockRoot(chosen)) return false;
    for (const char* drawer : rootDrawers) {
        if (!MakeDrawer(chosen + "/" + drawer, 0700)) {
            fprintf(stderr, "spoolsteward: cannot create %s/%s: %s\n", chosen.c_str(), drawer, strerror(errno));
            ReleaseRoot();
            return false;
        }
    }
    root = chosen;
    return true;
}

void ReleaseRoot() {
    if (lockFd >= 0) close(lockFd);
    lockFd = -1;
}

const std::string& HeldRoot() {
    return heldRoot;
}

const std::string& RootPath() {
    return root;
}

std::string ProgramDrawer() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return root;
    std::string exe(path, static_cast<size_t>(length));
    size_t slash = exe.rfind('/');
    return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace host
