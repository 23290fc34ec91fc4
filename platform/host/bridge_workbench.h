// The bridge's Workbench requests: what a person does with the Workbench,
// for scripts and tests.
//
//   workbench icons [WINDOW]       the icons of the backdrop, or of the
//                                  drawer window titled WINDOW, one per
//                                  line (escaped as bridge_protocol.h says):
//                                  "LABEL X Y WIDTH HEIGHT",
//                                  the picture's box on the screen
//   workbench drop X Y PATH...     host files (absolute paths) dropped at
//                                  screen position X, Y, as from the host's
//                                  desktop: one AppMessage to the AppIcon,
//                                  drop zone or AppWindow there
//   workbench dropon NAME PATH...  the same onto the AppIcon labelled NAME
//                                  or the AppWindow whose window is titled
//                                  NAME
//   workbench open LABEL           a double click on the backdrop's icon
//                                  LABEL (an AppIcon, or a disk)
//   workbench snapshot LABEL [X Y] Icons/Snapshot of the AppIcon LABEL,
//                                  moved to X, Y of the backdrop first
//   workbench tool TEXT            the Tools menu's item TEXT chosen
//   workbench close                closes the Workbench screen
//   workbench reopen [WxH]         opens it again (at the size given)
#pragma once

#include <string>
#include <vector>

namespace bridge {

// False when `fields` is no Workbench request; else *ok and *text hold
// the answer.
bool ServeWorkbench(const std::vector<std::string>& fields, bool* ok, std::string* text);

}  // namespace bridge
