// Cleaning job names and formatting spool file names.
#include "capture/spool_name.h"

#include "core/format_text.h"
#include "jobs/spool_names.h"

namespace {

// Bytes of 0x80 and above stay: they may be parts of a UTF-8 host name.
bool Unsafe(UBYTE c) {
    return c < 0x20 || c == 0x7F || c == '/' || c == ':' || c == '"';
}

}  // namespace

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
