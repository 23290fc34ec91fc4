// UniqueSpoolName: the lowest running number whose spool file name no job
// of the queue has. Only the queue is asked, not the drawer: a file there
// without a job is found by the next start's scan.
#include <cstring>

#include "core/format_text.h"
#include "printing/job_actions.h"

void UniqueSpoolName(CONST_STRPTR jobName, STRPTR fileName) {
    char digits[12];
    for (LONG number = 0;; ++number) {
        // A number of more than three digits leaves less room for the name.
        FormatText(digits, "%03ld", number);
        char name[MAX_JOB_NAME_LENGTH + 1];
        SetJobName(name, jobName, MAX_JOB_NAME_LENGTH + 3 - static_cast<ULONG>(std::strlen(digits)));
        FormatSpoolName(fileName, number, name);
        if (!FindJob(fileName)) return;
    }
}
