// ReadDosTextFile and WriteDosTextFile; see dos_text_file.h.
#include "prefs/dos_text_file.h"

#include <cerrno>
#include <cstdio>

#include "dos/dos_calls.h"
#include "dos/dos_platform.h"
#include "platform/dos.h"

namespace prefs {

// Moves whole text files between strings and DOS names. Reading opens dos.library and goes through
// its interface, hiding its own effect on IoErr; writing calls the DOS functions directly, fills a
// ".new" file and renames it over the target on the host, reporting failure through IoErr.
bool ReadDosTextFile(CONST_STRPTR name, std::string& contents) {
    Library* dosBase = IExec->OpenLibrary("dos.library", 0);
    if (!dosBase) return false;
    auto* dos = reinterpret_cast<DOSIFace*>(IExec->GetInterface(dosBase, "main", 1, nullptr));
    bool read = false;
    if (dos) {
        // The machine reads its own files; the caller's IoErr stays its own.
        LONG callerError = dos->IoErr();
        BPTR file = dos->Open(name, MODE_OLDFILE);
        if (file) {
            char chunk[4096];
            LONG count;
            while ((count = dos->Read(file, chunk, sizeof(chunk))) > 0) contents.append(chunk, count);
            // Zero means the end of the file was reached; a negative count is a read error, and
            // contents may then already hold part of the text.
            read = count == 0;
            dos->Close(file);
        }
        dos->SetIoErr(callerError);
        IExec->DropInterface(reinterpret_cast<Interface*>(dos));
    }
    IExec->CloseLibrary(dosBase);
    return read;
}

bool WriteDosTextFile(CONST_STRPTR name, const std::string& contents) {
    using namespace dos::calls;
    // For "ENV:Sys/printer.prefs" this is "ENV:Sys". The lock below tests whether it exists, and
    // one missing level is created.
    std::string drawer(name, static_cast<size_t>(PathPart(nullptr, name) - name));
    if (BPTR lock = Lock(nullptr, drawer.c_str(), SHARED_LOCK)) {
        UnLock(nullptr, lock);
    } else if (BPTR made = CreateDir(nullptr, drawer.c_str())) {
        UnLock(nullptr, made);
    } else {
        return false;
    }
    std::string newName = std::string(name) + ".new";
    BPTR file = Open(nullptr, newName.c_str(), MODE_NEWFILE);
    if (!file) return false;
    bool written =
        Write(nullptr, file, contents.data(), static_cast<LONG>(contents.size())) == static_cast<LONG>(contents.size());
    // Taken before Close, which may set an error code of its own.
    LONG error = written ? 0 : dos::GetIoErr();
    if (!Close(nullptr, file) && written) {
        written = false;
        error = dos::GetIoErr();
    }
    // Note: DOS's Rename refuses an existing name; the host's replaces it
    // in one step, so a reader sees the old file or the new one.
    dos::HostPath from, to;
    // The rename is a host call, so both DOS names must first become host paths.
    if (written && dos::ResolvePath(newName.c_str(), from) && dos::ResolvePath(name, to) &&
        std::rename(from.path.c_str(), to.path.c_str()) == 0) {
        return true;
    }
    if (written) error = errno ? dos::ErrnoToDos(errno) : ERROR_OBJECT_NOT_FOUND;
    DeleteFile(nullptr, newName.c_str());
    // Set last, so that deleting the leftover file cannot hide the real cause.
    dos::SetIoErrCode(error);
    return false;
}

}  // namespace prefs
