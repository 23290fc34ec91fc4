// Changing objects by name: DeleteFile, Rename, MakeLink, SetComment.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "utility/latin1_case.h"

namespace dos::calls {

LONG DeleteFile(DOSIFace*, CONST_STRPTR name) {
    HostPath resolved;
    if (!ResolvePath(name, resolved)) return DOSFALSE;
    if (!resolved.exists) {
        SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
        return DOSFALSE;
    }
    struct stat info;
    // lstat examines a soft link itself, so the link is removed and not its target. The result is
    // kept because the link count and identity are needed after the name is gone: a count of 1
    // here means the last name was removed.
    if (lstat(resolved.path.c_str(), &info) != 0) {
        FailFromErrno();
        return DOSFALSE;
    }
    // The registry goes by device and inode, so a lock taken through another hard link of the file
    // also blocks the deletion.
    if (RegistryHeld({info.st_dev, info.st_ino})) {
        SetIoErrCode(ERROR_OBJECT_IN_USE);
        return DOSFALSE;
    }
    // rmdir takes only an empty drawer; a full one fails and is reported through errno.
    int result = S_ISDIR(info.st_mode) ? rmdir(resolved.path.c_str()) : unlink(resolved.path.c_str());
    if (result != 0) {
        FailFromErrno();
        return DOSFALSE;
    }
    // The side-store comment goes with the last name of the object.
    if (S_ISDIR(info.st_mode) || info.st_nlink <= 1) DropComment(info);
    if (S_ISREG(info.st_mode)) DropNameComment(resolved.path);
    StampPath(HostParent(resolved.path));
    return DOSTRUE;
}

LONG Rename(DOSIFace*, CONST_STRPTR oldName, CONST_STRPTR newName) {
    HostPath from;
    HostPath to;
    if (!ResolvePath(oldName, from) || !ResolvePath(newName, to)) return DOSFALSE;
    if (!from.exists) {
        SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
        return DOSFALSE;
    }
    // A name that differs only in case is the same object, renamed in place;
    // any other existing target is refused, as the platform does.
    if (to.exists && utility::Stricmp(from.path.c_str(), to.path.c_str()) != 0) {
        SetIoErrCode(ERROR_OBJECT_EXISTS);
        return DOSFALSE;
    }
    // For an existing target, to.path has the spelling on disk. Renaming "readme" to "README"
    // resolves both to "readme", so the new spelling must come from the caller's text or nothing
    // would change.
    std::string target = to.exists ? HostParent(to.path) + "/" + HostBaseName(std::string(newName)) : to.path;
    if (rename(from.path.c_str(), target.c_str()) != 0) {
        FailFromErrno();
        return DOSFALSE;
    }
    MoveNameComment(from.path, target);
    DropHostName(target);
    StampPath(HostParent(from.path));
    // Both drawers changed their entries; a rename within one drawer stamps it once.
    if (HostParent(target) != HostParent(from.path)) StampPath(HostParent(target));
    return DOSTRUE;
}

// `destination` is a pointer to the target's name for a soft link and a lock for a hard one, so
// `soft` must match what was passed.
LONG MakeLink(DOSIFace*, CONST_STRPTR name, intptr_t destination, LONG soft) {
    HostPath resolved;
    if (!ResolvePath(name, resolved)) return DOSFALSE;
    if (resolved.exists) {
        SetIoErrCode(ERROR_OBJECT_EXISTS);
        return DOSFALSE;
    }
    int result;
    if (soft) {
        // A soft link names its target as text; relative names stay relative
        // to the link's drawer, as on the platform.
        const char* target = reinterpret_cast<const char*>(destination);
        if (!target) {
            SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
            return DOSFALSE;
        }
        std::string hostTarget = target;
        // A name with a colon means nothing to the host, so it is stored as a resolved host path,
        // while "../data" is stored as written. The target's last part need not exist yet.
        if (strchr(target, ':')) {
            HostPath targetPath;
            if (!ResolvePath(target, targetPath)) return DOSFALSE;
            hostTarget = targetPath.path;
        }
        result = symlink(hostTarget.c_str(), resolved.path.c_str());
    } else {
        LockObject* lock = ToLock(static_cast<BPTR>(destination));
        if (!lock) {
            SetIoErrCode(ERROR_INVALID_LOCK);
            return DOSFALSE;
        }
        if (lock->isDir) {
            SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
            return DOSFALSE;
        }
        // The path is read from the lock at this moment, so a file renamed since it was locked is
        // still found.
        std::string original = LockPath(lock);
        struct stat info;
        // The stat result is needed by LinkComments. If either call fails, errno is left for the
        // check shared with soft links below.
        result = stat(original.c_str(), &info) == 0 ? link(original.c_str(), resolved.path.c_str()) : -1;
        if (result == 0) LinkComments(original, resolved.path, info);
    }
    if (result != 0) {
        FailFromErrno();
        return DOSFALSE;
    }
    StampPath(HostParent(resolved.path));
    return DOSTRUE;
}

LONG SetComment(DOSIFace*, CONST_STRPTR name, CONST_STRPTR comment) {
    std::string text = comment ? comment : "";
    // 79 bytes pass and 80 are refused, before the name is even looked up. A null comment was
    // turned into empty text above.
    if (text.size() > 79) {
        SetIoErrCode(ERROR_COMMENT_TOO_BIG);
        return DOSFALSE;
    }
    HostPath resolved;
    if (!ResolvePath(name, resolved)) return DOSFALSE;
    struct stat info;
    // stat follows a soft link, so the comment concerns its target, and a link whose target is
    // missing is reported as not found.
    if (!resolved.exists || stat(resolved.path.c_str(), &info) != 0) {
        SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
        return DOSFALSE;
    }
    return WriteComment(resolved.path, info, text) ? DOSTRUE : DOSFALSE;
}

}  // namespace dos::calls
