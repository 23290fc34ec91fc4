// Waits for a condition that other threads make true, not platform time:
// a host thread's moment at a time, for at most a few seconds.
#pragma once

#include <unistd.h>

#include <functional>

inline bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) return true;
        usleep(1000);
    }
    return done();
}
