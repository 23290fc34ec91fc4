// Comparing and cleaning job names and formatting spool file names.
#include "core/spool_names.h"

#include <cstring>

#include "core/format_text.h"
#include "core/libraries.h"

namespace {

// Written by the main task, read by the spool server; both under Forbid.
ULONG spoolFilesGone = 0;
char goneNames[SPOOL_GONE_KEPT][SPOOL_NAME_SIZE];  // name of gone file n at n % SPOOL_GONE_KEPT

// Bytes of 0x80 and above stay: they may be parts of a UTF-8 host name.
bool Unsafe(UBYTE c) {
    return c < 0x20 || c == 0x7F || c == '/' || c == ':' || c == '"';
}

bool Continuation(UBYTE c) {
    return (c & 0xC0) == 0x80;
}

// The bytes of the UTF-8 character that `lead` starts, 0 when it starts
// none.
ULONG SequenceLength(UBYTE lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

BOOL IsSpoolFileName(CONST_STRPTR name) {
    if (std::strlen(name) >= SPOOL_NAME_SIZE || std::strpbrk(name, "/:")) return FALSE;
    char pattern[2 * sizeof SPOOL_NAME_PATTERN + 2];
    return IDOS->ParsePatternNoCase(SPOOL_NAME_PATTERN, pattern, sizeof pattern) >= 0 &&
           IDOS->MatchPatternNoCase(pattern, name);
}

BOOL SameSpoolName(CONST_STRPTR a, CONST_STRPTR b) {
    return IUtility->Stricmp(a, b) == 0;
}

ULONG KeptNameLength(CONST_STRPTR name, ULONG length, ULONG maxChars) {
    if (length <= maxChars) return length;
    if (!Continuation(static_cast<UBYTE>(name[maxChars]))) return maxChars;
    // The cut falls before a continuation byte: walk the characters up to
    // it. A byte that is not UTF-8 shows the name is not, and it is cut
    // where the limit falls.
    for (ULONG start = 0; start < maxChars;) {
        ULONG bytes = SequenceLength(static_cast<UBYTE>(name[start]));
        if (bytes == 0 || start + bytes > length) return maxChars;
        for (ULONG k = 1; k < bytes; ++k) {
            if (!Continuation(static_cast<UBYTE>(name[start + k]))) return maxChars;
        }
        if (start + bytes > maxChars) return start;
        start += bytes;
    }
    return maxChars;
}

void SetJobName(STRPTR jobName, CONST_STRPTR source, ULONG length, ULONG maxChars) {
    ULONG kept = KeptNameLength(source, length, maxChars);
    for (ULONG n = 0; n < kept; ++n) {
        auto c = static_cast<UBYTE>(source[n]);
        jobName[n] = Unsafe(c) ? '_' : static_cast<char>(c);
    }
    jobName[kept] = '\0';
}

void SetJobName(STRPTR jobName, CONST_STRPTR source, ULONG maxChars) {
    // Enough of the text to see whether the cut splits a character.
    SetJobName(jobName, source, static_cast<ULONG>(strnlen(source, maxChars + 4)), maxChars);
}

void FormatSpoolName(STRPTR buffer, LONG number, CONST_STRPTR jobName) {
    FormatText(buffer, SPOOL_NAME_SIZE, SPOOL_NAME_FORMAT, number, jobName);
}

void CountSpoolFileGone(CONST_STRPTR fileName) {
    IExec->Forbid();
    STRPTR slot = goneNames[spoolFilesGone % SPOOL_GONE_KEPT];
    std::strncpy(slot, fileName, SPOOL_NAME_SIZE - 1);
    slot[SPOOL_NAME_SIZE - 1] = '\0';
    __atomic_fetch_add(&spoolFilesGone, 1, __ATOMIC_RELEASE);
    IExec->Permit();
}

ULONG SpoolFilesGone() {
    return __atomic_load_n(&spoolFilesGone, __ATOMIC_ACQUIRE);
}

BOOL SpoolFilesGoneSince(ULONG* since, void (*seen)(CONST_STRPTR fileName, void* data), void* data) {
    IExec->Forbid();
    ULONG now = spoolFilesGone;
    BOOL kept = now - *since <= SPOOL_GONE_KEPT;
    for (ULONG n = *since; kept && n != now; ++n) seen(goneNames[n % SPOOL_GONE_KEPT], data);
    *since = now;
    IExec->Permit();
    return kept;
}
