// The bridge's window list, for whoever checks from outside what the
// machine shows.
//
//   windows                the windows of every screen, front screen first
//                          and each screen's windows front to back, one per
//                          line ("TITLE", with " [active]" after the active
//                          one; the lines escaped as bridge_protocol.h says);
//                          backdrop windows are the screen's background
//                          and not listed
#pragma once

#include <string>
#include <vector>

namespace bridge {

// False when `fields` is no window request; else *ok and *text hold the
// answer.
bool ServeWindows(const std::vector<std::string>& fields, bool* ok, std::string* text);

}  // namespace bridge
