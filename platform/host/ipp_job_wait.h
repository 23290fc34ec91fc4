// The answer to a job's document waits a little while the job moves on
// by itself: into Spoolsteward's queue, and, where nothing stands before
// it, through the printer. A client that asks for the job's state right
// after the answer (CUPS does, and sleeps a second when the job has not
// ended) then learns its end at once; and a failure on the way into the
// queue is told in the answer itself. The answer tells the state it
// waited for, or the state at the end of the wait; a job that waits
// (paused, held, behind another) is answered at once.
#pragma once

#include "host/port_listener.h"
#include "platform/types.h"

namespace ipp {

// The longest an answer waits, in milliseconds of platform time.
inline constexpr ULONG kJobWaitMillis = 1000;

// Returns once job `id` has ended, waits in the queue for something else,
// or kJobWaitMillis have passed; at once when the printer stops. From the
// connection's process.
void AwaitJobProgress(bridge::PortConnection* connection, int id);

}  // namespace ipp
