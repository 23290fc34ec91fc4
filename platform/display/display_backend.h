// A display backend: shows the screens somewhere (or nowhere) and feeds
// host input into the input chain.
#pragma once

#include <memory>

namespace host {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual const char* Name() const = 0;
    // The screens changed; the backend shows them when it can.
    virtual void Changed() {}
};

std::unique_ptr<DisplayBackend> MakeHeadlessBackend();
// NULL when SDL cannot open a display.
std::unique_ptr<DisplayBackend> MakeSdlBackend();

}  // namespace host
