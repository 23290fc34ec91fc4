// The host's names of objects (dos_platform.h): kept in the extended
// attribute "user.spoolsteward.host-name" of the host object, like file
// comments (comments.cpp), so that they outlive a restart. A rename drops
// it: the object then has a name of the machine's user.
//
// Note: a native machine has no host names. A file system without user
// attributes keeps none, and the host is shown the machine's name.
#include <sys/xattr.h>

#include "dos/dos_internal.h"

namespace dos {

namespace {

const char attributeName[] = "user.spoolsteward.host-name";

std::string ExistingHostPath(CONST_STRPTR name) {
    HostPath path;
    return ResolvePath(name, path) && path.exists ? path.path : "";
}

}  // namespace

void KeepHostName(CONST_STRPTR name, const std::string& hostName) {
    std::string path = ExistingHostPath(name);
    if (!path.empty()) (void)setxattr(path.c_str(), attributeName, hostName.data(), hostName.size(), 0);
}

std::string KeptHostName(CONST_STRPTR name) {
    std::string path = ExistingHostPath(name);
    char value[1024];
    ssize_t size = path.empty() ? -1 : getxattr(path.c_str(), attributeName, value, sizeof value);
    return size > 0 ? std::string(value, static_cast<size_t>(size)) : "";
}

void DropHostName(const std::string& hostPath) {
    (void)removexattr(hostPath.c_str(), attributeName);
}

}  // namespace dos
