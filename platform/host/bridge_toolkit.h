// The bridge's toolkit requests: menus, typing and the file requester.
//
//   menu TITLE ITEM             picks the item of the active window's menu
//                               strip, as its command key would; a refusal
//                               names the menu's enabled items (or menus)
//   type TEXT                   types the text as key strokes (US keymap)
//   filerequester               the open file requesters, newest last, one
//                               per line ("ID TITLE: DRAWER [ENTRIES]",
//                               the lines escaped as bridge_protocol.h says)
//   filerequester answer DRAWER [FILE ...]
//                               chooses the files in DRAWER in the newest
//                               file requester (no file: the drawer)
//   filerequester cancel        cancels the newest file requester
#pragma once

#include <string>
#include <vector>

namespace bridge {

// False when `fields` is no toolkit request; else *ok and *text hold the
// answer.
bool ServeToolkit(const std::vector<std::string>& fields, bool* ok, std::string* text);

}  // namespace bridge
