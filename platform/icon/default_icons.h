// The default icons: the pictures the library draws for each kind of
// object that has no icon (or no picture) of its own, and the files
// "ENV:Sys/def_<kind>.info" that let the user change them.
#pragma once

#include <string>

#include "icon/icon_file.h"
#include "icon/icon_picture.h"

namespace icon {

// The type whose default stands for `type` (a device or kick disk looks
// like a disk, an AppIcon like a tool), or 0 for a type that has none.
UBYTE DefaultKind(LONG type);
// The DOS name of the default icon file of a kind: "ENV:Sys/def_tool.info".
std::string DefaultIconPath(UBYTE kind);
// The kind's icon as the library has it built in, picture included.
Picture BuiltInPicture(UBYTE kind);
IconRecord BuiltInIcon(UBYTE kind);
// Writes each default icon file that is missing into `hostDrawer` (the
// root's Env/Sys, made when missing), so that the machine has them to
// show and the user to edit. Best effort: the built-in ones stand in for
// any that cannot be written.
void InstallDefaultIcons(const std::string& hostDrawer);

}  // namespace icon
