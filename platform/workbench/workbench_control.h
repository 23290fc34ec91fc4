// Driving the Workbench from the host side, as a person at the machine
// would: the host bridge (spoolctl workbench ...) and tests use these.
// Each runs in the Workbench's task and returns when done; FALSE with the
// reason in *why when it cannot be done (no Workbench, no such icon, ...).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace wb {

// A double click on the backdrop's icon labelled `label`: an AppIcon, or a
// disk, whose drawer window opens.
bool DoubleClickIcon(const std::string& label, std::string* why);
// Icons/Snapshot of that AppIcon, after moving it to x, y of the backdrop
// when `move` is set.
bool SnapshotAppIconNamed(const std::string& label, bool move, LONG x, LONG y, std::string* why);
// The Tools item `text` chosen, with the icons selected now.
bool ChooseToolsItem(const std::string& text, std::string* why);
// Closes the Workbench screen, or opens it again (0 × 0: at the size it had).
bool CloseWorkbenchScreen(std::string* why);
bool OpenWorkbenchScreen(LONG width, LONG height, std::string* why);
// The icons of the backdrop (`windowTitle` empty) or of the drawer window
// with that title, one line each: "LABEL X Y WIDTH HEIGHT", the picture's
// box on the screen.
bool ListIcons(const std::string& windowTitle, std::vector<std::string>* lines, std::string* why);

}  // namespace wb
