// What the host knows of objects (dos_platform.h): the name the host gave
// an object and the host user who made it, each kept in an extended
// attribute of the host object ("user.spoolsteward.host-name",
// "user.spoolsteward.owner"), like file comments (comments.cpp), so that
// they outlive a restart and go with the object through a rename and a
// link. A rename drops the host's name, for the object then has a name of
// the machine's user, but not while another name shares the object: its
// name is still the one the host gave. The owner stays.
//
// Note: a native machine has neither. A file system without user
// attributes keeps none: the host is shown the machine's name, and no
// owner.
#include <sys/stat.h>
#include <sys/xattr.h>

#include "dos/dos_internal.h"

namespace dos {

namespace {

const char hostNameAttribute[] = "user.spoolsteward.host-name";
const char ownerAttribute[] = "user.spoolsteward.owner";
// A kept text longer than this is none.
const size_t maxKept = 4096;

std::string ExistingHostPath(CONST_STRPTR name) {
    HostPath path;
    return ResolvePath(name, path) && path.exists ? path.path : "";
}

void Keep(CONST_STRPTR name, const char* attribute, const std::string& text) {
    std::string path = ExistingHostPath(name);
    if (!path.empty()) (void)setxattr(path.c_str(), attribute, text.data(), text.size(), 0);
}

std::string Kept(CONST_STRPTR name, const char* attribute) {
    std::string path = ExistingHostPath(name);
    char value[maxKept];
    ssize_t size = path.empty() ? -1 : getxattr(path.c_str(), attribute, value, sizeof value);
    return size > 0 ? std::string(value, static_cast<size_t>(size)) : "";
}

}  // namespace

void KeepHostName(CONST_STRPTR name, const std::string& hostName) {
    Keep(name, hostNameAttribute, hostName);
}

std::string KeptHostName(CONST_STRPTR name) {
    return Kept(name, hostNameAttribute);
}

void KeepOwner(CONST_STRPTR name, const std::string& owner) {
    Keep(name, ownerAttribute, owner);
}

std::string KeptOwner(CONST_STRPTR name) {
    return Kept(name, ownerAttribute);
}

void DropHostName(const std::string& hostPath) {
    struct stat info;
    if (stat(hostPath.c_str(), &info) == 0 && info.st_nlink > 1) return;
    (void)removexattr(hostPath.c_str(), hostNameAttribute);
}

}  // namespace dos
