// The creation date of a job and the date and time texts the job list
// shows for it.
#pragma once

#include "jobs/job.h"

// Sets `created` and fills dateText and timeText in the DATEFMT format,
// with today, yesterday and the recent week days given by name. A date
// that cannot be shown leaves the texts empty.
void SetJobDate(struct Job* job, const struct DateStamp* date);
