// File comments: kept in the extended attribute "user.xdg.comment" of the
// host object, so that they stay with it through renames and links. File
// systems without user attributes (and objects that refuse them) keep the
// comment in a side store in the root, one file per object named after its
// device and inode, which a rename leaves in place and DeleteFile removes.
//
// Note: a host hard link shares its inode, so the attribute would be one
// comment for all names of the file, where the platform gives each link a
// comment of its own. So once a file has more than one name, each name
// keeps its comment in a name store: a file in the root named after its
// drawer's device and inode and its own name, which wins over the
// attribute. MakeLink fills it for both names, Rename moves it, and
// DeleteFile drops it with the name.
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "dos/dos_internal.h"
#include "dos/dos_testing.h"
#include "machine/root.h"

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

// The name store of `hostPath`, or "" when its drawer cannot be seen.
std::string NameStorePath(const std::string& hostPath) {
    struct stat drawer;
    if (stat(HostParent(hostPath).c_str(), &drawer) != 0) return "";
    char key[64];
    snprintf(key, sizeof key, "/%llx-%llx-", static_cast<unsigned long long>(drawer.st_dev),
             static_cast<unsigned long long>(drawer.st_ino));
    return host::RootPath() + "/.comments/names" + key + HostBaseName(hostPath);
}

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream content;
    content << in.rdbuf();
    *text = content.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
    mkdir((host::RootPath() + "/.comments").c_str(), 0700);
    mkdir((host::RootPath() + "/.comments/names").c_str(), 0700);
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string ReadSideStore(const struct stat& info) {
    std::string text;
    ReadFile(SideStorePath(info), &text);
    return text;
}

bool WriteSideStore(const struct stat& info, const std::string& comment) {
    std::string path = SideStorePath(info);
    if (comment.empty()) {
        unlink(path.c_str());
        return true;
    }
    return WriteFile(path, comment);
}

// Whether `hostPath` has a name store (then its comment in `text`).
bool ReadNameStore(const std::string& hostPath, const struct stat& info, std::string* text) {
    return S_ISREG(info.st_mode) && ReadFile(NameStorePath(hostPath), text);
}

std::string ReadObjectComment(const std::string& hostPath, const struct stat& info) {
    if (forceSideStore) return ReadSideStore(info);
    char value[256];
    ssize_t length = getxattr(hostPath.c_str(), attributeName, value, sizeof value);
    if (length >= 0) return std::string(value, static_cast<size_t>(length));
    if (errno == ENODATA || NoAttributes(errno)) return ReadSideStore(info);
    return "";
}

}  // namespace

void ForceCommentSideStore(bool on) {
    forceSideStore = on;
}

std::string ReadComment(const std::string& hostPath, const struct stat& info) {
    std::string text;
    if (ReadNameStore(hostPath, info, &text)) return text;
    return ReadObjectComment(hostPath, info);
}

bool WriteComment(const std::string& hostPath, const struct stat& info, const std::string& comment) {
    std::string named;
    if (S_ISREG(info.st_mode) && (info.st_nlink > 1 || ReadNameStore(hostPath, info, &named))) {
        if (WriteFile(NameStorePath(hostPath), comment)) return true;
        FailFromErrno();
        return false;
    }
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

void LinkComments(const std::string& hostPath, const std::string& linkPath, const struct stat& info) {
    std::string comment = ReadComment(hostPath, info);
    WriteFile(NameStorePath(hostPath), comment);
    WriteFile(NameStorePath(linkPath), comment);
}

void MoveNameComment(const std::string& fromPath, const std::string& toPath) {
    std::string from = NameStorePath(fromPath);
    if (access(from.c_str(), F_OK) == 0) rename(from.c_str(), NameStorePath(toPath).c_str());
}

void DropNameComment(const std::string& hostPath) {
    unlink(NameStorePath(hostPath).c_str());
}

}  // namespace dos
