// The spool file comment; see job_comment.h.
#include "jobs/job_comment.h"

#include <cstring>

#include "core/format_text.h"
#include "core/libraries.h"
#include "core/settings.h"
#include "ui/requesters.h"

namespace {

// Turns a job's state into the text of its spool file's comment and reads such text back. Writer
// and reader share only the keywords, so JOB_COMMENT_FORMAT and JOB_COMMENT_TEMPLATE must agree on
// them. ReadArgs fills its results by position, so these indices must keep the template's order.
enum CommentArg { ARG_RAWPRINTERDATA, ARG_UNIT, ARG_PRINTCOUNT, ARG_LOCKED, ARG_INCOMPLETE, ARG_COUNT };

}  // namespace

BOOL WriteJobComment(const struct Job* job) {
    if (job == nextJobMarker) return TRUE;
    char comment[80];
    bool incomplete = job->incomplete || JobIsSpooling(job);
    FormatText(comment, JOB_COMMENT_FORMAT, static_cast<LONG>(job->unit), static_cast<LONG>(job->printCount),
               job->locked ? " LOCKED" : "", incomplete ? " INCOMPLETE" : "");
    if (IDOS->SetComment(job->fileName, comment)) return TRUE;
    ShowError("SetComment() failed");
    return FALSE;
}

BOOL ReadJobComment(struct RDArgs* args, CONST_STRPTR comment, struct SpoolComment* result) {
    // A file comment has at most 79 characters; the line gets its newline.
    char line[82];
    size_t length = strnlen(comment, 79);
    std::memcpy(line, comment, length);
    // At the full 79 characters the newline lands at index 79 and the NUL at 80, inside the 82
    // bytes.
    line[length] = '\n';
    line[length + 1] = '\0';
    args->RDA_Source.CS_Buffer = line;
    args->RDA_Source.CS_Length = static_cast<LONG>(length + 1);
    args->RDA_Source.CS_CurChr = 0;
    // Without this flag a comment of just "?" would make ReadArgs prompt for input.
    args->RDA_Flags |= RDAF_NOPROMPT;
    intptr_t values[ARG_COUNT] = {};
    BOOL spool = FALSE;
    if (IDOS->ReadArgs(JOB_COMMENT_TEMPLATE, values, args)) {
        spool = values[ARG_RAWPRINTERDATA] != 0;
        if (spool) {
            // /N results point to LONGs that belong to `args`, so they are copied out before
            // FreeArgs; a null pointer means the keyword was absent.
            const LONG* unit = reinterpret_cast<const LONG*>(values[ARG_UNIT]);
            const LONG* count = reinterpret_cast<const LONG*>(values[ARG_PRINTCOUNT]);
            result->unit = unit ? static_cast<UWORD>(*unit) : 0;
            result->printCount = static_cast<UWORD>(PrintCountOr(count, nextJobMarker->printCount));
            result->locked = values[ARG_LOCKED] != 0;
            result->incomplete = values[ARG_INCOMPLETE] != 0;
        }
    }
    IDOS->FreeArgs(args);
    return spool;
}
