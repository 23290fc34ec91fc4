// ReadDosTextFile; see dos_text_file.h.
#include "prefs/dos_text_file.h"

#include "platform/dos.h"

namespace prefs {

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
            read = count == 0;
            dos->Close(file);
        }
        dos->SetIoErr(callerError);
        IExec->DropInterface(reinterpret_cast<Interface*>(dos));
    }
    IExec->CloseLibrary(dosBase);
    return read;
}

}  // namespace prefs
