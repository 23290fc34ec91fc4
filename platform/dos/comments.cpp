// File comments: kept in the extended attribute "user.xdg.comment" of the
// host object, so that they stay with it through renames and links. File
// systems without user attributes (and objects that refuse them) keep the
// comment in a side store in the root, one file per object named after its
// device and inode, which a rename leaves in place and DeleteFile removes.
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "dos/dos_internal.h"
#include "dos/dos_testing.h"
#include "host/root.h"

namespace dos {

namespace {

const char attributeName[] = "user.xdg.comment";

std::string SideStorePath(const struct stat& info) {
    char name[64];
    snprintf(name, sizeof name, "/%llx-%llx", static_cast<unsigned long long>(info.st_dev),
             static_cast<unsigned long long>(info.st_ino));
    return host::RootPath() + "/.comments" + name;
}

bool forceSideStore = false;

bool NoAttributes(int error) {
    return error == ENOTSUP || error == EPERM || error == EOPNOTSUPP;
}

std::string ReadSideStore(const struct stat& info) {
    std::ifstream in(SideStorePath(info));
    if (!in) return "";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteSideStore(const struct stat& info, const std::string& comment) {
    std::string path = SideStorePath(info);
    if (comment.empty()) {
        unlink(path.c_str());
        return true;
    }
    mkdir((host::RootPath() + "/.comments").c_str(), 0700);
    std::ofstream out(path, std::ios::trunc);
    out << comment;
    return static_cast<bool>(out);
}

}  // namespace

void ForceCommentSideStore(bool on) {
    forceSideStore = on;
}

std::string ReadComment(const std::string& hostPath, const struct stat& info) {
    if (forceSideStore) return ReadSideStore(info);
    char value[256];
    ssize_t length = getxattr(hostPath.c_str(), attributeName, value, sizeof value);
    if (length >= 0) return std::string(value, static_cast<size_t>(length));
    if (errno == ENODATA || NoAttributes(errno)) return ReadSideStore(info);
    return "";
}

bool WriteComment(const std::string& hostPath, const struct stat& info, const std::string& comment) {
    if (forceSideStore) return WriteSideStore(info, comment) || (FailFromErrno(), false);
    int result = comment.empty() ? removexattr(hostPath.c_str(), attributeName)
                                 : setxattr(hostPath.c_str(), attributeName, comment.data(), comment.size(), 0);
    if (result == 0 || (comment.empty() && errno == ENODATA)) {
        // A comment that moved to the attribute leaves no stale copy behind.
        WriteSideStore(info, "");
        return true;
    }
    if (NoAttributes(errno)) {
        if (WriteSideStore(info, comment)) return true;
        FailFromErrno();
        return false;
    }
    FailFromErrno();
    return false;
}

void DropComment(const struct stat& info) {
    unlink(SideStorePath(info).c_str());
}

}  // namespace dos
