// Examining objects: Examine, ExNext, ExamineFH and Info.
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "utility/host_text.h"

namespace dos {

namespace {

// Turns what the host tells about files and volumes into the platform's FileInfoBlock and
// InfoData. FillInfoBlock does the work for Examine, ExNext and ExamineFH. A scan keeps its state
// in two places: Examine resets the lock's list and the block's fib_DiskKey, then ExNext fills the
// list on its first call and uses fib_DiskKey as its cursor, so the caller must pass the same
// block along unchanged. Info stands apart and asks statvfs about the volume.
LONG ProtectionOf(mode_t mode) {
    // Set bits forbid; the owner's rights decide, as the platform has one owner.
    LONG bits = 0;
    if (!(mode & S_IRUSR)) bits |= FIBF_READ;
    // The host has no delete right per file, so deletion follows the write right: mode 0444 gives
    // FIBF_WRITE, FIBF_DELETE and FIBF_EXECUTE.
    if (!(mode & S_IWUSR)) bits |= FIBF_WRITE | FIBF_DELETE;
    if (!(mode & S_IXUSR)) bits |= FIBF_EXECUTE;
    return bits;
}

}  // namespace

// On failure the block is left untouched with IoErr set. On success it is wiped first, fib_DiskKey
// included, so a caller that keeps a cursor there must save it before and put it back after.
bool FillInfoBlock(const std::string& hostPath, const std::string& name, FileInfoBlock* fib) {
    struct stat link;
    struct stat info;
    if (lstat(hostPath.c_str(), &link) != 0) {
        FailFromErrno();
        return false;
    }
    bool isLink = S_ISLNK(link.st_mode);
    // A link is described by its target's data; when the target cannot be reached, the link's own
    // data stands in, so a dangling link is still listed.
    if (!isLink || stat(hostPath.c_str(), &info) != 0) info = link;
    memset(fib, 0, sizeof *fib);
    bool isDir = S_ISDIR(info.st_mode);
    if (isLink) {
        // Tested before isDir, so a link to a drawer is reported as a link, though its size is 0
        // like a drawer's.
        fib->fib_DirEntryType = ST_SOFTLINK;
    } else if (isDir) {
        fib->fib_DirEntryType = hostPath == "/" ? ST_ROOT : ST_USERDIR;
    } else {
        fib->fib_DirEntryType = info.st_nlink > 1 ? ST_LINKFILE : ST_FILE;
    }
    fib->fib_EntryType = fib->fib_DirEntryType;
    fib->fib_DiskKey = static_cast<LONG>(info.st_ino);
    snprintf(fib->fib_FileName, sizeof fib->fib_FileName, "%s", utility::MachineName(name).c_str());
    fib->fib_Protection = ProtectionOf(info.st_mode);
    // Sizes stop at the largest positive LONG: a 3 GB file reports 0x7FFFFFFF instead of turning
    // negative.
    fib->fib_Size = isDir ? 0 : static_cast<LONG>(info.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : info.st_size);
    fib->fib_NumBlocks = static_cast<LONG>((info.st_blocks * 512 + 511) / 512);
    HostTimeToStamp(info.st_mtim, &fib->fib_Date);
    snprintf(fib->fib_Comment, sizeof fib->fib_Comment, "%s", ReadComment(hostPath, info).c_str());
    fib->fib_OwnerUID = static_cast<UWORD>(info.st_uid);
    fib->fib_OwnerGID = static_cast<UWORD>(info.st_gid);
    return true;
}

}  // namespace dos

namespace dos::calls {

LONG Examine(DOSIFace*, BPTR lock, FileInfoBlock* fib) {
    if (!fib) return DOSFALSE;
    std::string path = lock ? LockPath(ToLock(lock)) : CurrentDirPath();
    if (!FillInfoBlock(path, path == "/" ? "/" : HostBaseName(path), fib)) return DOSFALSE;
    bool drawer = true;
    if (lock) {
        // The drawer is read at the first ExNext: an Examine for the
        // object's own data costs no listing.
        LockObject* object = ToLock(lock);
        object->entries.clear();
        // A file counts as listed with no entries, so ExNext on it ends at once with
        // ERROR_NO_MORE_ENTRIES.
        object->listed = !object->isDir;
        drawer = object->isDir;
    }
    // Note: a drawer's fib_DiskKey counts the entries ExNext has handed out;
    // a file's is its host inode, which stays the file's through renames.
    if (drawer) fib->fib_DiskKey = 0;
    return DOSTRUE;
}

LONG ExNext(DOSIFace*, BPTR lock, FileInfoBlock* fib) {
    if (!lock || !fib) {
        SetIoErrCode(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    LockObject* object = ToLock(lock);
    std::string drawer = LockPath(object);
    // The names are a snapshot: entries made after this point do not show up until another Examine
    // resets the list.
    if (!object->listed) {
        object->entries = ListDrawer(drawer);
        object->listed = true;
    }
    for (;;) {
        // Read before FillInfoBlock, which overwrites fib_DiskKey with the inode number.
        size_t index = static_cast<size_t>(fib->fib_DiskKey);
        if (index >= object->entries.size()) {
            SetIoErrCode(ERROR_NO_MORE_ENTRIES);
            return DOSFALSE;
        }
        const std::string name = object->entries[index];
        // An entry removed since Examine is skipped.
        bool filled = FillInfoBlock(drawer + "/" + name, name, fib);
        // Moves on even when the entry could not be read; otherwise the loop would try the same
        // one forever. If entry 2 is gone, the cursor becomes 3 and entry 3 is next.
        fib->fib_DiskKey = static_cast<LONG>(index + 1);
        if (filled) return DOSTRUE;
    }
}

LONG ExamineFH(DOSIFace*, BPTR file, FileInfoBlock* fib) {
    FileObject* handle = ToFile(file);
    if (!handle || !fib) return DOSFALSE;
    if (handle->kind != StreamKind::file) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return DOSFALSE;
    }
    {
        // Buffered output counts towards the size the caller sees.
        std::lock_guard<std::mutex> guard(handle->ioMutex);
        // Read-ahead is left alone here, since it does not change the file's size.
        if (handle->bufferWriting) SyncBuffer(handle);
    }
    char link[64];
    // The kernel keeps this link pointing at the open file's present path, so a rename since Open
    // is followed.
    snprintf(link, sizeof link, "/proc/self/fd/%d", handle->fd);
    char path[4096];
    ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) {
        FailFromErrno();
        return DOSFALSE;
    }
    std::string hostPath(path, static_cast<size_t>(length));
    return FillInfoBlock(hostPath, HostBaseName(hostPath), fib) ? DOSTRUE : DOSFALSE;
}

LONG Info(DOSIFace*, BPTR lock, InfoData* info) {
    if (!info) return DOSFALSE;
    std::string path = lock ? LockPath(ToLock(lock)) : CurrentDirPath();
    struct statvfs volume;
    if (statvfs(path.c_str(), &volume) != 0) {
        FailFromErrno();
        return DOSFALSE;
    }
    memset(info, 0, sizeof *info);
    info->id_DiskState = (volume.f_flag & ST_RDONLY) ? ID_WRITE_PROTECTED : ID_VALIDATED;
    info->id_BytesPerBlock = static_cast<LONG>(volume.f_bsize);
    info->id_NumBlocks = static_cast<LONG>(volume.f_blocks > 0x7FFFFFFF ? 0x7FFFFFFF : volume.f_blocks);
    // With 1000 blocks of which 250 are free, 750 are used. f_bfree includes the blocks the host
    // reserves for privileged users.
    fsblkcnt_t used = volume.f_blocks - volume.f_bfree;
    info->id_NumBlocksUsed = static_cast<LONG>(used > 0x7FFFFFFF ? 0x7FFFFFFF : used);
    info->id_DiskType = ID_DOS_DISK;
    info->id_InUse = DOSTRUE;
    return DOSTRUE;
}

}  // namespace dos::calls
