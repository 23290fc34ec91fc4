// The SDL backend (placeholder until the SDL window is in): falls back to
// headless.
#include "host/display_backend.h"

namespace host {

std::unique_ptr<DisplayBackend> MakeSdlBackend() { return nullptr; }

}  // namespace host
