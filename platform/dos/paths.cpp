// DOS names on the host: assigns, the current directory, case-insensitive
// lookup of existing names, and AddPart/FilePart/PathPart.
//
// A name is "ASSIGN:rest", a host path starting with '/', or a path
// relative to the calling process's current directory. Note: the platform
// reads a leading '/' as "parent"; here host paths are valid names, so a
// leading '/' is the host's root and ".." is the parent.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/dos_internal.h"
#include "dos/folded_names.h"
#include "machine/assigns.h"
#include "utility/host_text.h"

namespace dos {

namespace {

// Adds a slash only where one is missing: "/" and "x" give "/x", "/a" and "x" give "/a/x".
std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/", and "/" stays "/". A name without a
// slash gives ".".
std::string HostParent(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string HostBaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Worked out afresh at each call, so it follows a current drawer that has been renamed. A caller
// that is not a process takes the same fallbacks as one without a current directory: SYS, then the
// host's working directory, then "/".
std::string CurrentDirPath() {
    if (Process* process = CurrentProcess(); process && process->pr_CurrentDir) {
        return LockPath(ToLock(process->pr_CurrentDir));
    }
    // A process without a current directory stands in the system drawer.
    std::string sys;
    if (host::FindAssign("SYS", sys)) return sys;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

bool ResolvePath(CONST_STRPTR name, HostPath& out) {
    out = HostPath{};
    if (!name) {
        SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
        return false;
    }
    // The one way in of the machine's names: Latin-1, with the escaped
    // forms of host names that Latin-1 cannot hold (host/host_text.h).
    std::string text = utility::HostName(name);
    std::string base;
    std::string rest;
    size_t colon = text.find(':');
    size_t slash = text.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        std::string assign = text.substr(0, colon);
        // ":" alone names the root of the current volume, the system drawer here.
        if (!host::FindAssign(assign.empty() ? "SYS" : assign, base)) {
            SetIoErrCode(ERROR_DEVICE_NOT_MOUNTED);
            return false;
        }
        rest = text.substr(colon + 1);
    } else if (!text.empty() && text[0] == '/') {
        base.assign(1, '/');
        rest = text.substr(1);
    } else {
        base = CurrentDirPath();
        rest = text;
    }

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        std::string part = rest.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }

    std::string path = base;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        bool last = i + 1 == parts.size();
        if (part == "..") {
            path = HostParent(path);
            continue;
        }
        std::string candidate = Join(path, part);
        struct stat info;
        if (lstat(candidate.c_str(), &info) != 0) {
            int error = errno;
            std::string actual = error == ENOENT ? FindEntryNoCase(path, part) : std::string();
            errno = error;
            if (!actual.empty()) {
                candidate = Join(path, actual);
            } else if (errno == ENOENT && last) {
                out.path = candidate;
                out.parentExists = true;
                return true;
            } else {
                SetIoErrCode(errno == ENOENT ? ERROR_OBJECT_NOT_FOUND : ErrnoToDos(errno));
                return false;
            }
        }
        if (!last && (stat(candidate.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
            SetIoErrCode(ERROR_DIR_NOT_FOUND);
            return false;
        }
        path = candidate;
    }
    out.path = path;
    out.exists = true;
    out.parentExists = true;
    return true;
}

}  // namespace dos

// ---------------------------------------------------------------- the calls

namespace dos::calls {

// Joins in place; size is that of the whole buffer, with the terminating zero. An empty fileName
// leaves dirName as it is.
LONG AddPart(DOSIFace*, STRPTR dirName, CONST_STRPTR fileName, ULONG size) {
    if (!dirName || !fileName) return DOSFALSE;
    if (!*fileName) return DOSTRUE;
    size_t dirLength = strlen(dirName);
    size_t fileLength = strlen(fileName);
    const char* colon = strchr(fileName, ':');
    const char* slash = strchr(fileName, '/');
    bool absolute = fileName[0] == '/' || (colon && (!slash || colon < slash));
    if (absolute) {
        if (fileLength + 1 > size) {
            SetIoErrCode(ERROR_LINE_TOO_LONG);
            return DOSFALSE;
        }
        // A full name replaces the drawer instead of being added to it. memmove allows fileName to
        // lie inside the same buffer.
        memmove(dirName, fileName, fileLength + 1);
        return DOSTRUE;
    }
    bool separator = dirLength > 0 && dirName[dirLength - 1] != '/' && dirName[dirLength - 1] != ':';
    // Checked before anything is written, so dirName is intact on failure. Joining "a" and "b"
    // needs 4 bytes: both names, the slash and the zero.
    if (dirLength + (separator ? 1 : 0) + fileLength + 1 > size) {
        SetIoErrCode(ERROR_LINE_TOO_LONG);
        return DOSFALSE;
    }
    if (separator) dirName[dirLength++] = '/';
    memcpy(dirName + dirLength, fileName, fileLength + 1);
    return DOSTRUE;
}

// Returns a pointer into path, not a copy: "T:a/b" gives "b", and "T:" gives the empty string at
// its end.
STRPTR FilePart(DOSIFace*, CONST_STRPTR path) {
    if (!path) return nullptr;
    const char* part = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == ':') part = p + 1;
    }
    return const_cast<STRPTR>(part);
}

// Returns the place in path where the drawer part ends: in "T:a/b" the slash, in "T:a" the "a"
// after the colon. A bare name gives its own start, as it has no drawer part.
STRPTR PathPart(DOSIFace*, CONST_STRPTR path) {
    if (!path) return nullptr;
    const char* lastSlash = strrchr(path, '/');
    if (lastSlash) {
        // Keep the host root's slash: the path part of "/x" is "/".
        return const_cast<STRPTR>(lastSlash == path ? path + 1 : lastSlash);
    }
    const char* colon = strrchr(path, ':');
    return const_cast<STRPTR>(colon ? colon + 1 : path);
}

}  // namespace dos::calls
