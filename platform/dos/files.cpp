// Files: Open and Close with the lock registry, unbuffered Read, Write,
// Seek and Flush, and the special streams NIL: (nothing), CON: (the host
// terminal) and CON: with a window description (a console window, whose
// handler task takes the handle's transfers as packets).
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>

#include "console/console_handler.h"
#include "dos/dos_calls.h"
#include "dos/dos_internal.h"

namespace dos {

namespace {

// Opens names as FileObjects and moves bytes between them and the host. Open sorts a name into
// NIL:, the terminal, a console window or a host file; a host file also takes a hold in the
// registry, which Close gives back. Read, Write, Seek and Flush lock the handle's ioMutex and call
// SyncBuffer first, so that buffered and unbuffered calls agree on one position. RawRead and
// RawWrite then use the host descriptor, or send a packet when a console window is behind the
// handle.
bool IsNil(CONST_STRPTR name) {
    return strcasecmp(name, "NIL:") == 0;
}

// Plain CON:, RAW: with or without a window description, and "*" (the
// process's console): the host terminal of the machine. Note: RAW: opens
// no window; its reads are the terminal's.
bool IsConsole(CONST_STRPTR name) {
    // CON: must match as a whole while RAW: matches as a prefix, so "RAW:0/0/100/50" is the
    // terminal but "CON:0/0/100/50" is left for IsConsoleWindow.
    return strcasecmp(name, "CON:") == 0 || strncasecmp(name, "RAW:", 4) == 0 || (name[0] == '*' && name[1] == '\0');
}

// The caller owns the result until it is handed out as a BPTR; Close deletes it then. IoErr is not
// set here when the allocation is refused.
FileObject* NewFileObject(StreamKind kind, LONG mode) {
    if (!AllocationAllowed()) return nullptr;
    auto* file = new FileObject;
    file->kind = kind;
    file->pub.fh_Mode = mode;
    // Packets carry fh_Arg1 to say which handle they are for, so it holds the object's own
    // address.
    file->pub.fh_Arg1 = reinterpret_cast<intptr_t>(file);
    return file;
}

// CON: with a window description.
bool IsConsoleWindow(CONST_STRPTR name) {
    return strncasecmp(name, "CON:", 4) == 0 && name[4] != '\0';
}

BPTR OpenConsoleWindow(CONST_STRPTR description, LONG mode) {
    FileObject* file = NewFileObject(StreamKind::consoleWindow, mode);
    if (!file) {
        SetIoErrCode(ERROR_NO_FREE_STORE);
        return ZERO;
    }
    LONG error = 0;
    MsgPort* port = console::OpenConsole(description, &error);
    if (!port) {
        delete file;
        SetIoErrCode(error);
        return ZERO;
    }
    file->pub.fh_Type = port;
    file->pub.fh_Port = port;
    return MKBADDR(file);
}

// A transfer of a console window's handle, done by its handler task.
LONG ConsolePacket(FileObject* file, LONG action, intptr_t buffer, LONG length) {
    return calls::DoPkt(nullptr, file->pub.fh_Type, action, file->pub.fh_Arg1, buffer, length, 0, 0);
}

// Opens or creates the host file and fills in `file` at the very end. On failure it gives back the
// descriptor and the hold it took, while `file` stays the caller's to delete.
BPTR OpenHostObject(const HostPath& resolved, LONG mode, FileObject* file) {
    Hold hold = mode == MODE_NEWFILE ? Hold::writer : Hold::shared;
    int fd = -1;
    ObjectKey key{};
    if (resolved.exists) {
        struct stat info;
        if (stat(resolved.path.c_str(), &info) != 0) {
            FailFromErrno();
            return ZERO;
        }
        if (S_ISDIR(info.st_mode)) {
            SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
            return ZERO;
        }
        // The hold comes first, so that a file in use is never emptied.
        key = {info.st_dev, info.st_ino};
        if (!RegistryAcquire(key, hold)) return ZERO;
        int flags = O_RDWR | O_CLOEXEC | (mode == MODE_NEWFILE ? O_TRUNC : 0);
        fd = open(resolved.path.c_str(), flags);
        // A file or file system that allows no writing can still be opened for reading, but just
        // for MODE_OLDFILE; the other modes ask for a handle that can write.
        if (fd < 0 && (errno == EACCES || errno == EROFS) && mode == MODE_OLDFILE) {
            fd = open(resolved.path.c_str(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            // A file that cannot even be read is read protected.
            if (errno == EACCES && mode == MODE_OLDFILE) {
                SetIoErrCode(ERROR_READ_PROTECTED);
            } else {
                FailFromErrno();
            }
            // Without this the file would stay in use with no handle left to release it. IoErr has
            // been taken from errno by now, so nothing here can disturb it.
            RegistryRelease(key, hold);
            return ZERO;
        }
    } else {
        // MODE_NEWFILE and MODE_READWRITE go on and create the file.
        if (mode == MODE_OLDFILE) {
            SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
            return ZERO;
        }
        // Note: the platform's files carry no owner; on a shared host what
        // the machine makes (spool files hold printouts) is its user's alone.
        fd = open(resolved.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // O_EXCL makes this fail if the name has appeared since ResolvePath looked, rather than
        // open a file whose hold was never checked.
        if (fd < 0) {
            FailFromErrno();
            return ZERO;
        }
        struct stat info;
        fstat(fd, &info);
        key = {info.st_dev, info.st_ino};
        // A new file has no inode to register before it exists, so here the hold comes after the
        // open.
        if (!RegistryAcquire(key, hold)) {
            close(fd);
            return ZERO;
        }
        // Records the creation time that ListDrawer sorts by, then dates the file and its drawer,
        // which has gained an entry.
        MarkCreated(resolved.path);
        StampDescriptor(fd);
        StampPath(HostParent(resolved.path));
    }
    file->fd = fd;
    file->key = key;
    file->hold = hold;
    file->registered = true;
    // An emptied or new file gets its date at Close even if nothing is ever written to it.
    file->dirty = mode == MODE_NEWFILE;
    file->pub.fh_Type = HandlerFor(key.dev, StreamKind::file);
    return MKBADDR(file);
}

BPTR OpenHostFile(const HostPath& resolved, LONG mode) {
    // The handle first, so that a failure leaves the disk as it was.
    FileObject* file = NewFileObject(StreamKind::file, mode);
    if (!file) return ZERO;
    BPTR handle = OpenHostObject(resolved, mode, file);
    if (!handle) delete file;
    return handle;
}

}  // namespace

// A plain cast with no check: ZERO becomes NULL, which callers test for, but a stale handle is not
// noticed.
FileObject* ToFile(BPTR file) {
    return reinterpret_cast<FileObject*>(file);
}

FileObject* NewStream(StreamKind kind, LONG mode) {
    FileObject* file = NewFileObject(kind, mode);
    if (!file) return nullptr;
    file->pub.fh_Type = HandlerFor(0, kind);
    if (kind == StreamKind::console) file->pub.fh_Port = file->pub.fh_Type;
    return file;
}

int ConsoleDescriptor(FileObject* file, int terminal) {
    return file->fd >= 0 ? file->fd : terminal;
}

int HostDescriptor(FileObject* file) {
    return file && file->kind == StreamKind::file ? file->fd : -1;
}

LONG RawRead(FileObject* file, APTR buffer, LONG length) {
    if (length <= 0) return 0;
    // Reads from the packet window may have run ahead of the descriptor's offset, which read()
    // below starts from.
    SettleReadPosition(file);
    if (file->kind == StreamKind::nil) return 0;
    if (file->kind == StreamKind::consoleWindow)
        return ConsolePacket(file, ACTION_READ, reinterpret_cast<intptr_t>(buffer), length);
    int fd = file->kind == StreamKind::console ? ConsoleDescriptor(file, STDIN_FILENO) : file->fd;
    for (;;) {
        // One successful read is enough, so the count may be less than `length`; 0 is the end of
        // the file. Only an interrupted call is repeated.
        ssize_t got = read(fd, buffer, static_cast<size_t>(length));
        if (got >= 0) return static_cast<LONG>(got);
        if (errno != EINTR) {
            FailFromErrno();
            return -1;
        }
    }
}

LONG RawWrite(FileObject* file, CONST_APTR buffer, LONG length) {
    if (length <= 0) return 0;
    SettleReadPosition(file);
    // The write may change bytes that the read-ahead window holds, so the window is dropped.
    file->aheadLength = 0;
    if (file->kind == StreamKind::nil) return length;
    if (file->kind == StreamKind::consoleWindow)
        return ConsolePacket(file, ACTION_WRITE, reinterpret_cast<intptr_t>(buffer), length);
    int fd = file->kind == StreamKind::console ? ConsoleDescriptor(file, STDOUT_FILENO) : file->fd;
    LONG fault = 0;
    // With 100 bytes asked and 60 allowed, the loop writes 60, `fault` becomes IoErr and 60 is
    // returned; with 0 allowed the result is -1.
    LONG allowed = file->kind == StreamKind::file ? AllowedFileBytes(length, &fault) : length;
    const char* data = static_cast<const char*>(buffer);
    LONG done = 0;
    bool failed = false;
    while (done < allowed && !failed) {
        ssize_t put = write(fd, data + done, static_cast<size_t>(allowed - done));
        if (put >= 0) {
            done += static_cast<LONG>(put);
        } else if (errno != EINTR) {
            FailFromErrno();
            failed = true;
        }
    }
    if (done > 0) file->dirty = true;
    // Counted after the bytes are in the file, so that a reader comparing counts cannot take older
    // bytes for current ones.
    if (done > 0 && file->registered) RegistryCountWrite(file->key);
    if (!failed && fault != 0) {
        SetIoErrCode(fault);
        failed = true;
    }
    // What went to the file before a failure is reported, as by a host write.
    return failed && done == 0 ? -1 : done;
}

bool SyncBuffer(FileObject* file) {
    SettleReadPosition(file);
    bool ok = true;
    if (file->bufferWriting) {
        size_t pending = file->bufferEnd - file->bufferPos;
        if (pending > 0) {
            LONG put = RawWrite(file, file->buffer.data() + file->bufferPos, static_cast<LONG>(pending));
            // A short write counts as a failure here, although RawWrite reports it as a plain
            // count.
            ok = put == static_cast<LONG>(pending);
        }
    } else if (file->kind == StreamKind::file) {
        // The host is ahead of the reader by what is still buffered, plus one for a character
        // given back: with 512 bytes read, 100 consumed and one ungot, it moves back 413.
        off_t unread = static_cast<off_t>(file->bufferEnd - file->bufferPos) + (file->ungot >= 0 ? 1 : 0);
        if (unread > 0) lseek(file->fd, -unread, SEEK_CUR);
    }
    // The buffer is emptied even when the write failed, so the unwritten bytes are not tried again
    // by a later call.
    file->bufferPos = file->bufferEnd = 0;
    file->bufferWriting = false;
    file->ungot = -1;
    return ok;
}

}  // namespace dos

namespace dos::calls {

BPTR Open(DOSIFace*, CONST_STRPTR name, LONG accessMode) {
    if (!name) {
        SetIoErrCode(ERROR_OBJECT_NOT_FOUND);
        return ZERO;
    }
    if (accessMode != MODE_OLDFILE && accessMode != MODE_NEWFILE && accessMode != MODE_READWRITE) {
        SetIoErrCode(ERROR_ACTION_NOT_KNOWN);
        return ZERO;
    }
    if (IsNil(name)) return MKBADDR(NewStream(StreamKind::nil, accessMode));
    if (IsConsole(name)) return MKBADDR(NewStream(StreamKind::console, accessMode));
    // Skips "CON:", so "CON:0/0/400/100/Log" passes on "0/0/400/100/Log".
    if (IsConsoleWindow(name)) return OpenConsoleWindow(name + 4, accessMode);
    HostPath resolved;
    if (!ResolvePath(name, resolved)) return ZERO;
    return OpenHostFile(resolved, accessMode);
}

// The handle is gone afterwards whatever the result; DOSFALSE tells that buffered output or the
// host's close failed. ZERO is accepted and does nothing.
LONG Close(DOSIFace*, BPTR handle) {
    FileObject* file = ToFile(handle);
    if (!file) return DOSTRUE;
    bool ok = SyncBuffer(file);
    if (file->kind == StreamKind::file) {
        // The date is set after SyncBuffer, whose write may itself mark the file dirty, and before
        // the descriptor is closed.
        if (file->dirty) StampDescriptor(file->fd);
        // close() stands first so that it runs in either case; `ok` then keeps an earlier write
        // error's IoErr from being replaced.
        if (close(file->fd) != 0 && ok) {
            FailFromErrno();
            ok = false;
        }
        if (file->registered) RegistryRelease(file->key, file->hold);
    } else if (file->kind == StreamKind::consoleWindow) {
        // Sent while the object still exists, because the packet's fh_Arg1 points to it.
        ConsolePacket(file, ACTION_END, 0, 0);
    } else if (file->kind == StreamKind::console && file->fd >= 0) {
        // Just a descriptor of the stream's own is closed; the machine's standard input and output
        // stay open for the others.
        close(file->fd);
    }
    delete file;
    return ok ? DOSTRUE : DOSFALSE;
}

LONG Read(DOSIFace*, BPTR handle, APTR buffer, LONG length) {
    FileObject* file = ToFile(handle);
    if (!file) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return -1;
    }
    std::lock_guard<std::mutex> guard(file->ioMutex);
    // Puts the host position back to where buffered reading stopped, so this read goes on from
    // there and skips nothing.
    if (!SyncBuffer(file)) return -1;
    return RawRead(file, buffer, length);
}

LONG Write(DOSIFace*, BPTR handle, CONST_APTR buffer, LONG length) {
    FileObject* file = ToFile(handle);
    if (!file) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return -1;
    }
    std::lock_guard<std::mutex> guard(file->ioMutex);
    // Buffered output goes out first, which keeps the bytes in the order the program wrote them.
    if (!SyncBuffer(file)) return -1;
    return RawWrite(file, buffer, length);
}

LONG Seek(DOSIFace*, BPTR handle, LONG position, LONG mode) {
    FileObject* file = ToFile(handle);
    if (!file || file->kind != StreamKind::file) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return -1;
    }
    std::lock_guard<std::mutex> guard(file->ioMutex);
    if (!SyncBuffer(file)) return -1;
    int whence = mode == OFFSET_BEGINNING ? SEEK_SET : mode == OFFSET_END ? SEEK_END : SEEK_CUR;
    // Taken after SyncBuffer, so it is the position the program sees, not that of the read-ahead.
    // It is also the result of a successful Seek.
    off_t old = lseek(file->fd, 0, SEEK_CUR);
    struct stat info;
    fstat(file->fd, &info);
    // In a file of 1000 bytes, OFFSET_END with -100 gives 900. The end itself, 1000, is allowed;
    // 1001 is refused and the position stays.
    off_t target = (whence == SEEK_SET ? 0 : whence == SEEK_END ? info.st_size : old) + position;
    // The platform's file systems refuse positions outside the file.
    if (old < 0 || target < 0 || target > info.st_size) {
        SetIoErrCode(ERROR_SEEK_ERROR);
        return -1;
    }
    lseek(file->fd, target, SEEK_SET);
    return static_cast<LONG>(old);
}

// Works on reading handles too: read-ahead is dropped and a host file's position moves back to
// what was consumed.
LONG Flush(DOSIFace*, BPTR handle) {
    FileObject* file = ToFile(handle);
    if (!file) return DOSTRUE;
    std::lock_guard<std::mutex> guard(file->ioMutex);
    return SyncBuffer(file) ? DOSTRUE : DOSFALSE;
}

}  // namespace dos::calls
