// Locks: the lock objects behind BPTRs and the calls that make, compare,
// name and release them, CurrentDir and CreateDir.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "utility/host_text.h"

namespace dos {

namespace {

// A lock on the object behind an O_PATH descriptor, which it takes over.
LockObject* AdoptDescriptor(int fd, Hold hold) {
    // The descriptor belongs to this function from here on: every failure path closes it, and on
    // success the lock keeps it until FreeLock.
    struct stat info;
    if (fstat(fd, &info) != 0) {
        // The error is taken before close, which may overwrite errno.
        FailFromErrno();
        close(fd);
        return nullptr;
    }
    if (!AllocationAllowed()) {
        close(fd);
        return nullptr;
    }
    ObjectKey key{info.st_dev, info.st_ino};
    // The registry claim comes before the object is built, so a refusal has only the descriptor to
    // undo. Nothing after it can return early, so each claim made here ends up in a lock that
    // FreeLock can release.
    if (!RegistryAcquire(key, hold)) {
        close(fd);
        return nullptr;
    }
    auto* lock = new LockObject;
    lock->fd = fd;
    lock->key = key;
    lock->hold = hold;
    lock->isDir = S_ISDIR(info.st_mode);
    // The public key is the address of this lock object, so two locks on one file show different
    // fl_Key values. Identity is compared through `key`, as SameLock does.
    lock->pub.fl_Key = reinterpret_cast<intptr_t>(lock);
    lock->pub.fl_Access = hold == Hold::exclusive ? EXCLUSIVE_LOCK : SHARED_LOCK;
    lock->pub.fl_Task = HandlerFor(info.st_dev, StreamKind::file);
    return lock;
}

// Asks the kernel where the open object is now, so the answer follows a rename made after the
// descriptor was opened. readlink writes no terminator, hence the explicit length; a failure gives
// an empty string.
std::string DescriptorPath(int fd) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    ssize_t length = readlink(link, path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Opening the /proc link reaches the same object without looking its name up again. The new
// descriptor is independent, so the original and the new lock can be closed in either order.
LockObject* LockOnDescriptorOf(int fd, Hold hold) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    int pathFd = open(link, O_PATH | O_CLOEXEC);
    if (pathFd < 0) {
        FailFromErrno();
        return nullptr;
    }
    return AdoptDescriptor(pathFd, hold);
}

// Copies a host path out as the machine's name of it.
bool CopyName(const std::string& path, STRPTR buffer, LONG length) {
    std::string name = utility::MachineName(path);
    // The size is tested after conversion, which may change it, and counts the terminator: a
    // 10-byte name needs a length of at least 11. On failure the buffer is left untouched.
    if (!buffer || length <= 0 || name.size() + 1 > static_cast<size_t>(length)) {
        SetIoErrCode(ERROR_LINE_TOO_LONG);
        return false;
    }
    memcpy(buffer, name.c_str(), name.size() + 1);
    return true;
}

}  // namespace

// The handle's value is the object's address, unshifted and unchecked, so callers test for ZERO
// before they use the result.
LockObject* ToLock(BPTR lock) {
    return reinterpret_cast<LockObject*>(lock);
}

// O_PATH needs no read or write permission on the object itself and works for drawers and files
// alike. A soft link is followed, so the lock lands on its target.
LockObject* NewLock(const std::string& hostPath, Hold hold) {
    int fd = open(hostPath.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        FailFromErrno();
        return nullptr;
    }
    return AdoptDescriptor(fd, hold);
}

std::string LockPath(const LockObject* lock) {
    return DescriptorPath(lock->fd);
}

void FreeLock(LockObject* lock) {
    if (!lock) return;
    // The hold given back must be the one the registry counts now, which is why ChangeMode keeps
    // lock->hold up to date.
    RegistryRelease(lock->key, lock->hold);
    close(lock->fd);
    delete lock;
}

}  // namespace dos

namespace dos::calls {

BPTR Lock(DOSIFace*, CONST_STRPTR name, LONG type) {
    HostPath resolved;
    if (!ResolvePath(name, resolved)) return ZERO;
    // ResolvePath also succeeds when just the last part of the name is missing, so existence needs
    // its own test.
    if (!resolved.exists) {
        SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
        return ZERO;
    }
    return MKBADDR(NewLock(resolved.path, type == EXCLUSIVE_LOCK ? Hold::exclusive : Hold::shared));
}

void UnLock(DOSIFace*, BPTR lock) {
    FreeLock(ToLock(lock));
}

BPTR DupLock(DOSIFace*, BPTR lock) {
    if (!lock) return ZERO;
    LockObject* original = ToLock(lock);
    // An exclusive lock cannot gain a second holder; the caller has to turn it into a shared one
    // with ChangeMode first.
    if (original->hold == Hold::exclusive) {
        SetIoErrCode(ERROR_OBJECT_IN_USE);
        return ZERO;
    }
    return MKBADDR(LockOnDescriptorOf(original->fd, Hold::shared));
}

BPTR DupLockFromFH(DOSIFace*, BPTR file) {
    FileObject* handle = ToFile(file);
    if (!handle || handle->kind != StreamKind::file) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return ZERO;
    }
    return MKBADDR(LockOnDescriptorOf(handle->fd, Hold::shared));
}

BPTR ParentDir(DOSIFace*, BPTR lock) {
    std::string path = lock ? LockPath(ToLock(lock)) : CurrentDirPath();
    // The root has no parent. ZERO with an error code of 0 lets a caller climbing the tree tell
    // the top from a failure.
    if (path == "/") {
        SetIoErrCode(0);
        return ZERO;
    }
    return MKBADDR(NewLock(HostParent(path), Hold::shared));
}

BPTR ParentOfFH(DOSIFace*, BPTR file) {
    FileObject* handle = ToFile(file);
    if (!handle || handle->kind != StreamKind::file) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return ZERO;
    }
    // The parent is cut from the file's present path: an open "/work/a.txt" gives a lock on
    // "/work".
    return MKBADDR(NewLock(HostParent(DescriptorPath(handle->fd)), Hold::shared));
}

LONG ChangeMode(DOSIFace*, LONG type, BPTR object, LONG newMode) {
    if (!object) {
        SetIoErrCode(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    // Locks and file handles use different constants for exclusive access, and both are accepted
    // for either type. Other values mean shared.
    bool exclusive = newMode == EXCLUSIVE_LOCK || newMode == MODE_NEWFILE;
    if (type == CHANGE_LOCK) {
        LockObject* lock = ToLock(object);
        Hold to = exclusive ? Hold::exclusive : Hold::shared;
        // The registry decides first. The lock's own fields change after it agrees, so a refusal
        // leaves the old hold in force and the later release still matches.
        if (!RegistryChange(lock->key, lock->hold, to)) return DOSFALSE;
        lock->hold = to;
        lock->pub.fl_Access = exclusive ? EXCLUSIVE_LOCK : SHARED_LOCK;
        return DOSTRUE;
    }
    if (type == CHANGE_FH) {
        FileObject* file = ToFile(object);
        if (!file->registered) return DOSTRUE;  // NIL: and the console belong to nobody
        Hold to = exclusive ? Hold::exclusive : Hold::shared;
        if (!RegistryChange(file->key, file->hold, to)) return DOSFALSE;
        file->hold = to;
        return DOSTRUE;
    }
    SetIoErrCode(ERROR_ACTION_NOT_KNOWN);
    return DOSFALSE;
}

// Compares device and inode, not names, so locks made through two hard links of one file are the
// same. Keys {5, 100} and {5, 200} give LOCK_SAME_VOLUME; {5, 100} and {6, 100} give
// LOCK_DIFFERENT. ZERO equals only ZERO.
LONG SameLock(DOSIFace*, BPTR lock1, BPTR lock2) {
    if (!lock1 || !lock2) return lock1 == lock2 ? LOCK_SAME : LOCK_DIFFERENT;
    const LockObject* a = ToLock(lock1);
    const LockObject* b = ToLock(lock2);
    if (a->key == b->key) return LOCK_SAME;
    return a->key.dev == b->key.dev ? LOCK_SAME_VOLUME : LOCK_DIFFERENT;
}

LONG SameDevice(DOSIFace*, BPTR lock1, BPTR lock2) {
    // Unlike SameLock, two ZERO locks do not count as equal here.
    if (!lock1 || !lock2) return DOSFALSE;
    return ToLock(lock1)->key.dev == ToLock(lock2)->key.dev ? DOSTRUE : DOSFALSE;
}

LONG NameFromLock(DOSIFace*, BPTR lock, STRPTR buffer, LONG length) {
    return CopyName(lock ? LockPath(ToLock(lock)) : CurrentDirPath(), buffer, length) ? DOSTRUE : DOSFALSE;
}

LONG NameFromFH(DOSIFace*, BPTR file, STRPTR buffer, LONG length) {
    FileObject* handle = ToFile(file);
    if (!handle) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    std::string name = handle->kind == StreamKind::file  ? DescriptorPath(handle->fd)
                       : handle->kind == StreamKind::nil ? std::string("NIL:")
                                                         : std::string("CON:");
    return CopyName(name, buffer, length) ? DOSTRUE : DOSFALSE;
}

// A plain swap: nothing is duplicated or freed. The caller becomes responsible for the old lock
// again, and must not release the new one while it is installed, because CurrentDirPath reads
// through it.
BPTR CurrentDir(DOSIFace*, BPTR lock) {
    Process* process = CurrentProcess();
    if (!process) return ZERO;
    BPTR old = process->pr_CurrentDir;
    process->pr_CurrentDir = lock;
    return old;
}

BPTR CreateDir(DOSIFace*, CONST_STRPTR name) {
    HostPath resolved;
    if (!ResolvePath(name, resolved)) return ZERO;
    if (resolved.exists) {
        SetIoErrCode(ERROR_OBJECT_EXISTS);
        return ZERO;
    }
    if (mkdir(resolved.path.c_str(), 0700) != 0) {  // private, as new files are
        FailFromErrno();
        return ZERO;
    }
    MarkCreated(resolved.path);
    StampPath(resolved.path);
    StampPath(HostParent(resolved.path));
    // The new drawer comes back locked exclusively, and the caller must release it. DupLock
    // refuses this lock until ChangeMode makes it shared. If locking fails, the drawer still stays
    // on the host.
    return MKBADDR(NewLock(resolved.path, Hold::exclusive));
}

}  // namespace dos::calls
