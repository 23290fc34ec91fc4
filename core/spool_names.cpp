// Comparing and cleaning job names and formatting spool file names.
#include "core/spool_names.h"

#include <cstring>

#include "core/format_text.h"
#include "core/libraries.h"

namespace {

// Written by the main task (CountSpoolFileGone), read by the spool server;
// both under Forbid.
ULONG spoolFilesGone = 0;
char goneNames[SPOOL_GONE_KEPT][SPOOL_NAME_SIZE];  // name of gone file n at n % SPOOL_GONE_KEPT

// Names are Latin-1 (the bridge converts the host's), so each byte is a
// character; its control characters are those of ASCII and 0x80 to 0x9F.
bool Unsafe(UBYTE c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == '/' || c == ':' || c == '"';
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

ULONG KeptNameLength(ULONG length, ULONG maxChars) {
    return length < maxChars ? length : maxChars;
}

void SetJobName(STRPTR jobName, CONST_STRPTR source, ULONG length, ULONG maxChars) {
    ULONG kept = KeptNameLength(length, maxChars);
    for (ULONG n = 0; n < kept; ++n) {
        auto c = static_cast<UBYTE>(source[n]);
        jobName[n] = Unsafe(c) ? '_' : static_cast<char>(c);
    }
    jobName[kept] = '\0';
}

void SetJobName(STRPTR jobName, CONST_STRPTR source, ULONG maxChars) {
    SetJobName(jobName, source, static_cast<ULONG>(strnlen(source, maxChars)), maxChars);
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
