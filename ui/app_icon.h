// The AppIcon, as the print engine reaches it.
#pragma once

// Adds the AppIcon when it is wanted and pops the window up.
void UpdateAppIcon();
// Removes the AppIcon when it is no longer wanted.
void DropAppIcon();
