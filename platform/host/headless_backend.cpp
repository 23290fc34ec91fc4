// The headless backend: nothing is shown; pictures are taken on request
// (display_control.h) and requesters are answered by their policy.
#include "host/display_backend.h"

namespace host {

namespace {

class HeadlessBackend : public DisplayBackend {
public:
    const char* Name() const override { return "headless"; }
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace host
