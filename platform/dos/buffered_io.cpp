// Buffered I/O on file handles (FGetC, UnGetC, FPutC, FGets, FPuts, the
// printf family) and the process's standard streams.
//
// One buffer per handle holds either read-ahead or output not yet written;
// switching direction, Read, Write, Seek and Close hand it over first
// (SyncBuffer). Output to the console and to console windows is written
// at once, so that a user sees each line as it comes.
#include <cstring>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"

namespace dos {

namespace {

constexpr size_t bufferSize = 4096;

// True means the data was accepted: for a file it may still sit in the buffer, and a host error
// can show up only at a later sync. For other kinds it goes straight out, and a short write counts
// as a failure.
bool PutBuffered(FileObject* file, const char* data, size_t length) {
    if (file->kind != StreamKind::file) {
        return RawWrite(file, data, static_cast<LONG>(length)) == static_cast<LONG>(length);
    }
    // Read-ahead has to be handed over before output goes into the same buffer, or the two would
    // mix.
    if (!file->bufferWriting && !SyncBuffer(file)) return false;
    file->bufferWriting = true;
    if (file->buffer.size() < bufferSize) file->buffer.resize(bufferSize);
    while (length > 0) {
        // Long data goes in by pieces. With 4000 of 4096 bytes used, 200 new bytes are split: 96
        // fill the buffer, it is synced, and the other 104 follow. If a sync fails, the earlier
        // pieces have already been taken.
        if (file->bufferEnd == file->buffer.size() && !SyncBuffer(file)) return false;
        file->bufferWriting = true;
        size_t room = file->buffer.size() - file->bufferEnd;
        size_t part = length < room ? length : room;
        memcpy(file->buffer.data() + file->bufferEnd, data, part);
        file->bufferEnd += part;
        data += part;
        length -= part;
    }
    return true;
}

// The next character, or -1 at the end or on an error (IoErr tells which).
LONG GetBuffered(FileObject* file) {
    // A character given back comes before anything in the buffer. It becomes lastChar again, so it
    // can be given back once more with -1.
    if (file->ungot >= 0) {
        LONG character = file->ungot;
        file->ungot = -1;
        return file->lastChar = character;
    }
    if (file->bufferWriting && !SyncBuffer(file)) return -1;
    if (file->bufferPos == file->bufferEnd) {
        if (file->buffer.size() < bufferSize) file->buffer.resize(bufferSize);
        LONG got = RawRead(file, file->buffer.data(), static_cast<LONG>(file->buffer.size()));
        if (got <= 0) {
            // A clean end clears the error code, so that a caller who gets -1 can tell it from a
            // failed read, whose code is left alone.
            if (got == 0) SetIoErrCode(0);
            file->bufferPos = file->bufferEnd = 0;
            return file->lastChar = -1;
        }
        file->bufferPos = 0;
        file->bufferEnd = static_cast<size_t>(got);
    }
    // The cast to UBYTE keeps a byte 0xFF as 255; as a signed char it would look like the -1 of an
    // end.
    return file->lastChar = static_cast<UBYTE>(file->buffer[file->bufferPos++]);
}

struct FormatSink {
    std::string text;
};

void CollectChar(UBYTE ch, APTR data) {
    // RawDoFmt also hands over the terminating NUL. Dropping it makes the size of the text the
    // number of characters to write.
    if (ch != '\0') static_cast<FormatSink*>(data)->text.push_back(static_cast<char>(ch));
}

}  // namespace

// Turns C varargs into the slot array RawDoFmt reads, one slot for each conversion in the format's
// order: "%-5ld %s" gives a number and a pointer. The arguments must match the format, as each
// va_arg takes its type from the letter found here.
std::vector<RawDoFmtArg> CollectFormatArgs(CONST_STRPTR format, va_list args) {
    std::vector<RawDoFmtArg> slots;
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p == '-' || *p == '0' || (*p >= '1' && *p <= '9') || *p == '.') ++p;
        bool isLong = *p == 'l';
        if (isLong) ++p;
        switch (*p) {
            case 's':
            case 'b':
                slots.push_back(reinterpret_cast<RawDoFmtArg>(va_arg(args, const char*)));
                break;
            case 'd':
            case 'u':
            case 'x':
            case 'X':
            case 'c':
            case 'i':
                // Smaller integers arrive promoted to int. Going through ULONG keeps a negative
                // value from spreading its sign over a wider slot.
                slots.push_back(static_cast<RawDoFmtArg>(static_cast<ULONG>(va_arg(args, int))));
                break;
            case 'p':
                slots.push_back(reinterpret_cast<RawDoFmtArg>(va_arg(args, void*)));
                break;
            case '\0':
                // A format that ends inside a conversion has to stop here, as the loop's own step
                // would move past the terminator.
                return slots;
            default:
                break;
        }
    }
    return slots;
}

}  // namespace dos

namespace dos::calls {

LONG FGetC(DOSIFace*, BPTR handle) {
    FileObject* file = ToFile(handle);
    if (!file) return -1;
    std::lock_guard<std::mutex> guard(file->ioMutex);
    return GetBuffered(file);
}

// A handle has room for one returned character, so a second call without a read between them
// fails. Giving back -1 after the end was read fails too, since lastChar is then negative.
LONG UnGetC(DOSIFace*, BPTR handle, LONG character) {
    FileObject* file = ToFile(handle);
    if (!file || file->ungot >= 0) return DOSFALSE;
    std::lock_guard<std::mutex> guard(file->ioMutex);
    // -1 gives back the character that was read last.
    LONG back = character == -1 ? file->lastChar : character;
    if (back < 0) return DOSFALSE;
    // The mask keeps the stored value from 0 to 255, because a negative ungot means that none is
    // waiting.
    file->ungot = back & 0xFF;
    return DOSTRUE;
}

LONG FPutC(DOSIFace*, BPTR handle, LONG character) {
    FileObject* file = ToFile(handle);
    if (!file) return -1;
    std::lock_guard<std::mutex> guard(file->ioMutex);
    char byte = static_cast<char>(character);
    // The result is the byte as an unsigned value, so writing 0xFF returns 255 and is not taken
    // for the error -1.
    return PutBuffered(file, &byte, 1) ? (character & 0xFF) : -1;
}

STRPTR FGets(DOSIFace*, BPTR handle, STRPTR buffer, ULONG length) {
    FileObject* file = ToFile(handle);
    if (!file || !buffer || length == 0) return nullptr;
    std::lock_guard<std::mutex> guard(file->ioMutex);
    ULONG used = 0;
    // One place is kept for the terminator: with a length of 5, "abcdefg" yields "abcd" and the
    // rest waits for the next call. A newline is stored and ends the line.
    while (used + 1 < length) {
        LONG character = GetBuffered(file);
        if (character < 0) break;
        buffer[used++] = static_cast<char>(character);
        if (character == '\n') break;
    }
    buffer[used] = '\0';
    // An end or error after some characters still returns those; NULL comes only when nothing was
    // read. A length of 1 has no room for a character and so gives NULL as well.
    return used > 0 ? buffer : nullptr;
}

LONG FPuts(DOSIFace*, BPTR handle, CONST_STRPTR string) {
    FileObject* file = ToFile(handle);
    if (!file || !string) return -1;
    std::lock_guard<std::mutex> guard(file->ioMutex);
    return PutBuffered(file, string, strlen(string)) ? 0 : -1;
}

LONG VFPrintf(DOSIFace*, BPTR handle, CONST_STRPTR format, const RawDoFmtArg* args) {
    FileObject* file = ToFile(handle);
    if (!file || !format) return -1;
    FormatSink sink;
    // The text is formatted in full before the handle is locked, then put out as one piece, so
    // output from other tasks using this handle cannot land in its middle.
    IExec->RawDoFmt(format, const_cast<RawDoFmtArg*>(args), CollectChar, &sink);
    std::lock_guard<std::mutex> guard(file->ioMutex);
    return PutBuffered(file, sink.text.data(), sink.text.size()) ? static_cast<LONG>(sink.text.size()) : -1;
}

LONG FPrintf(DOSIFace* self, BPTR handle, CONST_STRPTR format, ...) {
    va_list args;
    va_start(args, format);
    std::vector<RawDoFmtArg> slots = CollectFormatArgs(format, args);
    va_end(args);
    // The extra zero keeps the array from being empty when the format has no conversions.
    slots.push_back(0);
    return VFPrintf(self, handle, format, slots.data());
}

LONG PutStr(DOSIFace* self, CONST_STRPTR string) {
    return FPuts(self, Output(self), string);
}

LONG VPrintf(DOSIFace* self, CONST_STRPTR format, const RawDoFmtArg* args) {
    return VFPrintf(self, Output(self), format, args);
}

LONG Printf(DOSIFace* self, CONST_STRPTR format, ...) {
    va_list args;
    va_start(args, format);
    std::vector<RawDoFmtArg> slots = CollectFormatArgs(format, args);
    va_end(args);
    slots.push_back(0);
    return VFPrintf(self, Output(self), format, slots.data());
}

BPTR Input(DOSIFace*) {
    Process* process = CurrentProcess();
    return process ? process->pr_CIS : ZERO;
}

BPTR Output(DOSIFace*) {
    Process* process = CurrentProcess();
    return process ? process->pr_COS : ZERO;
}

// Only swaps the handle and closes nothing; the caller gets the old one to put back later. ZERO
// can mean that there is no process or that no input was set.
BPTR SelectInput(DOSIFace*, BPTR file) {
    Process* process = CurrentProcess();
    if (!process) return ZERO;
    BPTR old = process->pr_CIS;
    process->pr_CIS = file;
    return old;
}

BPTR SelectOutput(DOSIFace*, BPTR file) {
    Process* process = CurrentProcess();
    if (!process) return ZERO;
    BPTR old = process->pr_COS;
    process->pr_COS = file;
    return old;
}

LONG IsInteractive(DOSIFace*, BPTR handle) {
    FileObject* file = ToFile(handle);
    return file && (file->kind == StreamKind::console || file->kind == StreamKind::consoleWindow) ? DOSTRUE : DOSFALSE;
}

}  // namespace dos::calls
