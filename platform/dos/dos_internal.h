// The inside of the DOS layer, shared by its files: the lock and file
// objects behind BPTRs, the host side of paths, and the helpers that
// several calls use (the rest of the platform has dos_platform.h).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdarg>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dos/dos_platform.h"
#include "platform/dos.h"

namespace dos {

// ---------------------------------------------------------------- errors

// Sets IoErr from errno and returns the DOS code.
LONG FailFromErrno();

// ---------------------------------------------------------------- paths

// The host drawer that relative names start from for the calling task.
std::string CurrentDirPath();
// The directory part and last component of a host path.
std::string HostParent(const std::string& path);
std::string HostBaseName(const std::string& path);

// ---------------------------------------------------------------- locks and files

// The registry's notion of who holds an object: shared (shared locks,
// MODE_OLDFILE and MODE_READWRITE handles), the writer of a MODE_NEWFILE
// handle, or an exclusive lock.
enum class Hold { shared, writer, exclusive };

// One entry per host object (device and inode) that is held.
struct ObjectKey {
    dev_t dev;
    ino_t ino;
    bool operator==(const ObjectKey& other) const { return dev == other.dev && ino == other.ino; }
};

// Claims `hold` on the object; FALSE (ERROR_OBJECT_IN_USE) when held against it.
bool RegistryAcquire(const ObjectKey& key, Hold hold);
void RegistryRelease(const ObjectKey& key, Hold hold);
// Changes one hold of the caller into another; FALSE when others are in the way.
bool RegistryChange(const ObjectKey& key, Hold from, Hold to);
// Whether anybody holds the object (DeleteFile refuses then).
bool RegistryHeld(const ObjectKey& key);
// Counts a write to the held object through one of its handles, after the
// write; RegistryWrites gives the count (FALSE when nobody holds it). A
// count taken before a copy of the file's bytes that is the same later
// means that no handle wrote meanwhile.
void RegistryCountWrite(const ObjectKey& key);
bool RegistryWrites(const ObjectKey& key, ULONG* writes);
// Counts a packet for the held object sent to its handler (delta 1) and
// served (-1), through any of its handles; RegistryPacketsOut tells whether
// one is still to be served.
void RegistryCountPacket(const ObjectKey& key, int delta);
bool RegistryPacketsOut(const ObjectKey& key);

// What a lock BPTR points to. The public part comes first.
struct LockObject {
    FileLock pub;
    int fd = -1;  // O_PATH descriptor: follows the object through renames
    ObjectKey key{};
    Hold hold = Hold::shared;
    bool isDir = false;
    // ExNext's view of the drawer, read at the first ExNext after Examine.
    std::vector<std::string> entries;
    bool listed = true;
};
LockObject* ToLock(BPTR lock);
// A lock on the host object, registered with `hold`; NULL with IoErr set.
LockObject* NewLock(const std::string& hostPath, Hold hold);
std::string LockPath(const LockObject* lock);
void FreeLock(LockObject* lock);

// The kinds of stream behind a file handle: the console is the host
// terminal, a console window is served by its own handler task.
enum class StreamKind { file, nil, console, consoleWindow };

struct HandlerPort;

// What a file handle BPTR points to. The public part comes first.
struct FileObject {
    FileHandle pub;
    StreamKind kind = StreamKind::file;
    int fd = -1;
    ObjectKey key{};
    Hold hold = Hold::shared;
    bool registered = false;
    bool dirty = false;  // written since the last date stamp
    std::mutex ioMutex;  // the owner and its handler task may both do I/O
    // Buffered I/O (FGetC, FPuts, ...): one buffer that holds either read
    // ahead data or data waiting to be written.
    std::vector<char> buffer;
    size_t bufferPos = 0;
    size_t bufferEnd = 0;
    bool bufferWriting = false;
    LONG ungot = -1;     // the character UnGetC gave back, or -1
    LONG lastChar = -1;  // the last character FGetC returned, for UnGetC(-1)
    // Read-ahead of packet reads (PacketRead): file bytes from aheadStart,
    // read while the file's write count (RegistryWrites) was aheadWrites.
    std::unique_ptr<char[]> ahead;
    off_t aheadStart = 0;
    size_t aheadLength = 0;
    ULONG aheadWrites = 0;
    // Where reads from the window have brought the handle while the host
    // descriptor's offset still lags behind (SettleReadPosition hands it on).
    off_t readPosition = 0;
    bool readPositionPending = false;
};
FileObject* ToFile(BPTR file);
// Unbuffered transfer on the host descriptor; -1 with IoErr set on failure.
LONG RawRead(FileObject* file, APTR buffer, LONG length);
LONG RawWrite(FileObject* file, CONST_APTR buffer, LONG length);
// How many of `length` bytes may go to a file under FailFileWrites; when
// fewer, `code` is set to the error the write then fails with.
LONG AllowedFileBytes(LONG length, LONG* code);
// The handler's ACTION_READ: RawRead, but a small read of a regular file
// that no other hold shares is served from a read-ahead window.
LONG PacketRead(FileObject* file, APTR buffer, LONG length);
// The same read when the window already holds the bytes at the handle's
// position: TRUE with *count set; FALSE, with nothing done, when the read
// needs the host (the handler does it then). Handle's mutex held.
bool ReadFromWindow(FileObject* file, APTR buffer, LONG length, LONG* count);
// Gives the host descriptor the position that reads from the window have
// reached; everything else that uses or moves its offset calls it first.
void SettleReadPosition(FileObject* file);
// The handler's ACTION_COPY_DATA: up to `length` bytes from the position
// of `from` to that of `to`, both files of the handler at `handler`; the
// count (0 at the source's end), or -1 with IoErr set, which is
// ERROR_ACTION_NOT_KNOWN when the two cannot be copied this way.
LONG PacketCopy(FileObject* to, FileObject* from, LONG length, MsgPort* handler);
// Hands buffered output to the host and drops read-ahead (moving the host
// position back to what the reader has consumed, or on to what reads from
// the packet window have consumed).
bool SyncBuffer(FileObject* file);
// Opens a stream without going through a name (NIL: and the console).
FileObject* NewStream(StreamKind kind, LONG mode);
// The host descriptor a console stream reads or writes: its own terminal
// (a host program's that started it through the bridge), else the host's
// `terminal` (STDIN_FILENO or STDOUT_FILENO).
int ConsoleDescriptor(FileObject* file, int terminal);
// The host descriptor a child process may use for this handle, or -1.
int HostDescriptor(FileObject* file);

// The file system handler port that serves the object's device.
struct MsgPort* HandlerFor(dev_t device, StreamKind kind);
void StopHandlers();

// Ends every notification and the watcher behind them (notify.cpp).
void StopNotifications();

// ---------------------------------------------------------------- dates

// Platform time (seconds since 1978 in UTC) as a local DateStamp and back.
void PlatformSecondsToStamp(QUAD seconds, ULONG micros, struct DateStamp* stamp);
QUAD StampToPlatformSeconds(const struct DateStamp* stamp);
// Host time of a file (struct timespec) as a DateStamp.
void HostTimeToStamp(const struct timespec& time, struct DateStamp* stamp);
// Dates the object (and, for entry changes, its drawer) with the platform clock.
void StampPath(const std::string& hostPath);
void StampDescriptor(int fd);

// ---------------------------------------------------------------- comments

// The comment of a host object ("" when none); removal when it is deleted.
std::string ReadComment(const std::string& hostPath, const struct stat& info);
bool WriteComment(const std::string& hostPath, const struct stat& info, const std::string& comment);
void DropComment(const struct stat& info);
// Each name of a file with hard links keeps a comment of its own: the
// link `linkPath` just made to `hostPath` (`info`, before the link) starts
// with its comment, a rename moves a name's comment, a deletion drops it.
void LinkComments(const std::string& hostPath, const std::string& linkPath, const struct stat& info);
void MoveNameComment(const std::string& fromPath, const std::string& toPath);
void DropNameComment(const std::string& hostPath);
// A renamed object loses the host's name of it, unless another name
// shares it (host_names.cpp).
void DropHostName(const std::string& hostPath);

// ---------------------------------------------------------------- examine

// A drawer's entry names, oldest first (drawer_order.cpp).
std::vector<std::string> ListDrawer(const std::string& hostPath);
// Records on a new object when the DOS layer made it, for ListDrawer.
void MarkCreated(const std::string& hostPath);

// Fills a FileInfoBlock for a host object; `name` is the name to report.
bool FillInfoBlock(const std::string& hostPath, const std::string& name, struct FileInfoBlock* fib);

// ---------------------------------------------------------------- formatting

// RawDoFmt slots for C variadic arguments, read along the format.
std::vector<RawDoFmtArg> CollectFormatArgs(CONST_STRPTR format, va_list args);

// ---------------------------------------------------------------- processes

// Frees what a process owns when it ends (current directory, handles, CLI).
void ReleaseProcessResources(struct Process* process);

}  // namespace dos

namespace dos {

// Fault texts: the words for a code (NULL when unknown).
const char* FaultTextOf(LONG code);

}  // namespace dos
