// Fault texts: the words for every DOS error code, and PrintFault.
#include <cstdio>
#include <cstring>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"

namespace dos {

namespace {

// The texts are string literals, so pointers to them stay valid for the whole run and must not be
// freed.
struct FaultText {
    LONG code;
    const char* text;
};

// Searched from the top by FaultTextOf, so order matters only if a code were listed twice. A code
// left out still prints, as "Error" and its number.
const FaultText faultTexts[] = {
    {ERROR_NO_FREE_STORE, "not enough memory available"},
    {ERROR_TASK_TABLE_FULL, "process table full"},
    {ERROR_BAD_TEMPLATE, "bad template"},
    {ERROR_BAD_NUMBER, "bad number"},
    {ERROR_REQUIRED_ARG_MISSING, "required argument missing"},
    {ERROR_KEY_NEEDS_ARG, "value after keyword missing"},
    {ERROR_TOO_MANY_ARGS, "wrong number of arguments"},
    {ERROR_UNMATCHED_QUOTES, "unmatched quotes"},
    {ERROR_LINE_TOO_LONG, "argument line invalid or too long"},
    {ERROR_FILE_NOT_OBJECT, "file is not executable"},
    {ERROR_OBJECT_IN_USE, "object in use"},
    {ERROR_OBJECT_EXISTS, "object already exists"},
    {ERROR_DIR_NOT_FOUND, "directory not found"},
    {ERROR_OBJECT_NOT_FOUND, "object not found"},
    {ERROR_BAD_STREAM_NAME, "invalid window description"},
    {ERROR_OBJECT_TOO_LARGE, "object too large"},
    {ERROR_ACTION_NOT_KNOWN, "packet request type unknown"},
    {ERROR_INVALID_COMPONENT_NAME, "object name invalid"},
    {ERROR_INVALID_LOCK, "invalid object lock"},
    {ERROR_OBJECT_WRONG_TYPE, "object is not of required type"},
    {ERROR_DISK_WRITE_PROTECTED, "disk is write-protected"},
    {ERROR_RENAME_ACROSS_DEVICES, "rename across devices attempted"},
    {ERROR_DIRECTORY_NOT_EMPTY, "directory not empty"},
    {ERROR_TOO_MANY_LEVELS, "too many levels"},
    {ERROR_DEVICE_NOT_MOUNTED, "device (or volume) is not mounted"},
    {ERROR_SEEK_ERROR, "seek failure"},
    {ERROR_COMMENT_TOO_BIG, "comment is too long"},
    {ERROR_DISK_FULL, "disk is full"},
    {ERROR_DELETE_PROTECTED, "object is protected from deletion"},
    {ERROR_WRITE_PROTECTED, "file is write protected"},
    {ERROR_READ_PROTECTED, "file is read protected"},
    {ERROR_NOT_A_DOS_DISK, "not a valid DOS disk"},
    {ERROR_NO_DISK, "no disk in drive"},
    {ERROR_NO_MORE_ENTRIES, "no more entries in directory"},
    {ERROR_IS_SOFT_LINK, "object is soft linked"},
    {ERROR_OBJECT_LINKED, "object is linked"},
    {ERROR_NOT_IMPLEMENTED, "function not implemented"},
    {ERROR_BREAK, "***Break"},
    {ERROR_NOT_EXECUTABLE, "file is not executable"},
};

}  // namespace

// The null result lets callers tell an unknown code from a known one; FormatFault puts a numbered
// text in its place.
const char* FaultTextOf(LONG code) {
    for (const FaultText& entry : faultTexts) {
        if (entry.code == code) return entry.text;
    }
    return nullptr;
}

// Writes "header: text" (or the text alone) into the buffer, cut to fit;
// returns the length written.
LONG FormatFault(LONG code, CONST_STRPTR header, STRPTR buffer, LONG length) {
    if (!buffer || length <= 0) return 0;
    // Done before the test for code 0, so that "no error" leaves an empty string instead of
    // whatever the buffer held.
    buffer[0] = '\0';
    if (code == 0) return 0;
    // Declared outside the branch that fills it, because text may point into it until the final
    // snprintf.
    char unknown[32];
    const char* text = FaultTextOf(code);
    if (!text) {
        snprintf(unknown, sizeof unknown, "Error %ld", static_cast<long>(code));
        text = unknown;
    }
    // An empty header counts as none, which avoids a line starting with a bare colon. ErrorReport
    // relies on this when it has no name for the object.
    int written = header && *header ? snprintf(buffer, static_cast<size_t>(length), "%s: %s", header, text)
                                    : snprintf(buffer, static_cast<size_t>(length), "%s", text);
    if (written < 0) return 0;
    // snprintf returns the length the whole text would have needed, not what fitted. With "disk is
    // full" (12 characters) and a length of 10, the buffer holds "disk is f" and the result is 9.
    return written >= length ? length - 1 : written;
}

}  // namespace dos

namespace dos::calls {

LONG IoErr(DOSIFace*) {
    return GetIoErr();
}

LONG SetIoErr(DOSIFace*, LONG code) {
    // Read before the new code is stored, as the caller gets the previous value back.
    LONG old = GetIoErr();
    SetIoErrCode(code);
    return old;
}

LONG Fault(DOSIFace*, LONG code, CONST_STRPTR header, STRPTR buffer, LONG length) {
    return FormatFault(code, header, buffer, length);
}

// Code 0 prints nothing and leaves IoErr as it was. Otherwise the line goes to the process's
// output, or to the host's stderr when there is none, with header and text together cut to 255
// characters.
LONG PrintFault(DOSIFace* self, LONG code, CONST_STRPTR header) {
    if (code == 0) return DOSFALSE;
    char text[256];
    FormatFault(code, header, text, sizeof text);
    BPTR out = Output(self);
    if (out) {
        FPuts(self, out, text);
        FPuts(self, out, "\n");
        // The line may still sit in the handle's buffer, so it is pushed out now to appear at the
        // time of the fault.
        Flush(self, out);
    } else {
        fprintf(stderr, "%s\n", text);
    }
    // Set last, because the output calls above can change IoErr, and the caller should find the
    // code that was printed.
    SetIoErrCode(code);
    return DOSTRUE;
}

}  // namespace dos::calls
