// FormatText's one call into RawDoFmt; see format_text.h.
#include "core/format_text.h"

void FormatTextArgs(STRPTR buffer, CONST_STRPTR format, const RawDoFmtArg* args) {
    // A NULL output procedure makes RawDoFmt write into the buffer itself.
    IExec->RawDoFmt(format, const_cast<RawDoFmtArg*>(args), nullptr, buffer);
}
