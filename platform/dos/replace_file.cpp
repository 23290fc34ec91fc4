// ReplaceFile; see replace_file.h.
#include "dos/replace_file.h"

#include <cstdio>

#include "dos/dos_internal.h"

namespace dos {

// Resolves both paths and turns down a missing source, a directory as target or a target the
// registry holds, and only then lets the host's rename do the replacing.
bool ReplaceFile(CONST_STRPTR from, CONST_STRPTR to) {
    HostPath source;
    HostPath target;
    if (!ResolvePath(from, source) || !ResolvePath(to, target)) return false;
    if (!source.exists) {
        SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
        return false;
    }
    struct stat old;
    bool replacing = target.exists && lstat(target.path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return false;
    }
    // Asked by device and inode rather than by path, so a hard link to a held file matches too.
    if (replacing && RegistryHeld({old.st_dev, old.st_ino})) {
        SetIoErrCode(ERROR_OBJECT_IN_USE);
        return false;
    }
    if (rename(source.path.c_str(), target.path.c_str()) != 0) {
        FailFromErrno();
        return false;
    }
    // The old file's comment goes with it, as with DeleteFile.
    if (replacing && old.st_nlink <= 1) DropComment(old);
    StampPath(HostParent(target.path));
    // A rename within one drawer stamps it once; a move between two stamps both.
    if (HostParent(source.path) != HostParent(target.path)) StampPath(HostParent(source.path));
    return true;
}

}  // namespace dos
