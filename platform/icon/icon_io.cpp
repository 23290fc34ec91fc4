// Reading and writing icon files; see icon_io.h.
//
// Saving an icon, step by step, so that a crash at any point leaves either
// the old icon or the new one, whole:
//   1. Open "PATH.new" (a new file) and write the whole text into it.
//   2. Close it; a write the disk refused shows here at the latest.
//   3. Put it in the place of "PATH" in one step (dos::ReplaceFile).
// A failure in 1 to 3 deletes "PATH.new"; the old icon was never touched.
// Saves are one at a time, so that two tasks saving one icon never write
// the same "PATH.new" at once, nor one put the other's half file in place.
#include "icon/icon_io.h"

#include <mutex>

#include "dos/dos_calls.h"
#include "dos/replace_file.h"
#include "platform/icon.h"

namespace icon {

namespace {

std::mutex saveMutex;

// The DOS error of the call that just failed; one that left none is
// counted as a full disk, the likeliest cause of a refused write.
LONG WriteError() {
    LONG error = dos::calls::IoErr(nullptr);
    return error != 0 ? error : ERROR_DISK_FULL;
}

}  // namespace

std::string IconPath(const std::string& name) {
    if (name.empty()) return std::string();
    if (name.back() == ':') return name + "Disk.info";
    std::string object = name;
    if (object.back() == '/' && object.size() > 1 && object[object.size() - 2] != ':' &&
        object[object.size() - 2] != '/') {
        object.pop_back();
    }
    return object + ".info";
}

UBYTE ObjectKind(const std::string& name) {
    if (!name.empty() && name.back() == ':') return WBDISK;
    LONG callerError = dos::calls::IoErr(nullptr);
    UBYTE kind = WBPROJECT;
    BPTR lock = dos::calls::Lock(nullptr, name.c_str(), SHARED_LOCK);
    if (lock) {
        FileInfoBlock info{};
        if (dos::calls::Examine(nullptr, lock, &info)) {
            if (info.fib_DirEntryType > 0) {
                BPTR parent = dos::calls::ParentDir(nullptr, lock);
                kind = parent ? WBDRAWER : WBDISK;
                if (parent) dos::calls::UnLock(nullptr, parent);
            } else if (!(info.fib_Protection & FIBF_EXECUTE)) {
                kind = WBTOOL;
            }
        }
        dos::calls::UnLock(nullptr, lock);
    }
    dos::calls::SetIoErr(nullptr, callerError);
    return kind;
}

LONG ReadIconText(const std::string& path, std::string& text) {
    text.clear();
    BPTR file = dos::calls::Open(nullptr, path.c_str(), MODE_OLDFILE);
    if (!file) return dos::calls::IoErr(nullptr);
    char chunk[4096];
    LONG count;
    LONG error = 0;
    while ((count = dos::calls::Read(nullptr, file, chunk, sizeof chunk)) > 0) {
        if (static_cast<LONG>(text.size()) + count > kMaxIconFileSize) {
            error = ERROR_OBJECT_WRONG_TYPE;
            break;
        }
        text.append(chunk, static_cast<size_t>(count));
    }
    if (count < 0) error = dos::calls::IoErr(nullptr);
    dos::calls::Close(nullptr, file);
    return error;
}

LONG WriteIconText(const std::string& path, const std::string& text) {
    std::lock_guard<std::mutex> guard(saveMutex);
    std::string temporary = path + ".new";
    BPTR file = dos::calls::Open(nullptr, temporary.c_str(), MODE_NEWFILE);
    if (!file) return dos::calls::IoErr(nullptr);
    LONG length = static_cast<LONG>(text.size());
    bool written = dos::calls::Write(nullptr, file, text.data(), length) == length;
    LONG error = written ? 0 : WriteError();
    if (!dos::calls::Close(nullptr, file) && error == 0) error = WriteError();
    if (error == 0 && !dos::ReplaceFile(temporary.c_str(), path.c_str())) error = dos::calls::IoErr(nullptr);
    if (error != 0) dos::calls::DeleteFile(nullptr, temporary.c_str());
    return error;
}

}  // namespace icon
