// A display backend: shows the screens somewhere (or nowhere) and feeds
// host input into the input chain.
#pragma once

#include <memory>

#include "platform/types.h"

struct Screen;

namespace host {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual const char* Name() const = 0;
    // The screens changed; the backend shows them when it can.
    virtual void Changed() {}
    // Whether `screen` is in a host window someone may see (shown, not
    // minimised); any task.
    virtual bool Shows(const Screen* /*screen*/) const { return false; }
};

// Whether Intuition's ticks are wanted now: host input came lately or a
// mouse button is held (display.cpp); any task.
bool TicksWanted();

std::unique_ptr<DisplayBackend> MakeHeadlessBackend();
// NULL when SDL cannot open a display.
std::unique_ptr<DisplayBackend> MakeSdlBackend();

}  // namespace host
