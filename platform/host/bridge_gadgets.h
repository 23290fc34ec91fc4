// The bridge's view of a window's gadgets, so that a script can see what
// its input did before it sends the next:
//
//   gadgets                the active window's GadTools gadgets in list
//                          order, one per line (escaped as bridge_protocol.h
//                          says): "listview entries=N selected=S",
//                          "cycle active=N LABEL", "button LABEL",
//                          "string TEXT" or "integer NUMBER", each followed
//                          by " disabled" when it is
#pragma once

#include <string>
#include <vector>

namespace bridge {

// False when `fields` is no gadgets request; else *ok and *text hold the
// answer.
bool ServeGadgets(const std::vector<std::string>& fields, bool* ok, std::string* text);

}  // namespace bridge
