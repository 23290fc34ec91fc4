// The scheduler: printing held until a time of day.
#pragma once

// The "Schedule ..." menu operation.
void ScheduleRequest();
