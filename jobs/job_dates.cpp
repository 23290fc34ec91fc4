// SetJobDate; see job_dates.h.
#include "jobs/job_dates.h"

#include "core/libraries.h"
#include "core/settings.h"

// Stores the date and has DateToStr write both texts straight into the job.
void SetJobDate(struct Job* job, const struct DateStamp* date) {
    job->created = *date;
    job->dateText[0] = '\0';
    job->timeText[0] = '\0';
    DateTime dateTime = {};
    dateTime.dat_Stamp = *date;
    dateTime.dat_Format = static_cast<UBYTE>(dateFormat);
    dateTime.dat_Flags = DTF_SUBST;
    dateTime.dat_StrDate = job->dateText;
    dateTime.dat_StrTime = job->timeText;
    if (!IDOS->DateToStr(&dateTime)) {
        // A failed conversion may already have written something, so both texts are emptied again.
        job->dateText[0] = '\0';
        job->timeText[0] = '\0';
    }
}
