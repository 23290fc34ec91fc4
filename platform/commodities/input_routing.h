// The commodities' input handler: it sits in the input chain ahead of
// Intuition while the library exists, and hands every event to the active
// brokers, highest priority first.
#pragma once

namespace cx {

void InstallInputHandler();
void RemoveInputHandler();

}  // namespace cx
