// The main process's timer handler: every reply at the timer port goes to
// the part that owns its request.
#pragma once

// Takes every completed request from timerPort and serves it.
void HandleTimers();
