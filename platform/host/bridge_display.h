// The bridge's display requests: pictures of screens, the open requesters
// and answers to them, and input as a person at the machine would give it.
//
//   screenshot PATH        the front screen as a PNG file at PATH
//   requester              the open requesters, newest last, one per line
//                          ("ID TITLE: TEXT [BUTTONS]", the text's line
//                          breaks shown as " / "; the lines escaped as
//                          bridge_protocol.h says)
//   requester answer N     answers the newest requester with its button N
//                          (1, 2, ... from the left up to the last one; 0
//                          for the rightmost too)
//   key NAME               presses and releases a key ("Return", "Esc",
//                          "Help", "a", "0x45", ...)
//   click X Y              a left click at screen position X, Y
//   drag X0 Y0 X1 Y1       a left-button drag
//   screen size W H        the Workbench screen becomes W × H (160 × 120
//                          to 8192 × 8192), as when its host window is
//                          resized; answered once the Workbench has
//                          opened it again
#pragma once

#include <string>
#include <vector>

namespace bridge {

// False when `fields` is no display request; else *ok and *text hold the
// answer.
bool ServeDisplay(const std::vector<std::string>& fields, bool* ok, std::string* text);

}  // namespace bridge
