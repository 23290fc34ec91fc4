// Comparing and cleaning job names and formatting spool file names.
#include "core/spool_names.h"

#include "core/format_text.h"
#include "core/libraries.h"

namespace {

ULONG spoolFilesGone = 0;

// Names are Latin-1 (the bridge converts the host's), so each byte is a
// character; its control characters are those of ASCII and 0x80 to 0x9F.
bool Unsafe(UBYTE c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == '/' || c == ':' || c == '"';
}

}  // namespace

BOOL SameSpoolName(CONST_STRPTR a, CONST_STRPTR b) {
    return IUtility->Stricmp(a, b) == 0;
}

void SetJobName(STRPTR jobName, CONST_STRPTR source, ULONG maxChars) {
    ULONG n = 0;
    for (; n < maxChars && source[n]; ++n) {
        auto c = static_cast<UBYTE>(source[n]);
        jobName[n] = Unsafe(c) ? '_' : static_cast<char>(c);
    }
    jobName[n] = '\0';
}

void FormatSpoolName(STRPTR buffer, LONG number, CONST_STRPTR jobName) {
    FormatText(buffer, SPOOL_NAME_FORMAT, number, jobName);
}

void CountSpoolFileGone() {
    __atomic_fetch_add(&spoolFilesGone, 1, __ATOMIC_RELEASE);
}

ULONG SpoolFilesGone() {
    return __atomic_load_n(&spoolFilesGone, __ATOMIC_ACQUIRE);
}
