// Placeholder until the AppIcon is built: there is no icon to add or drop
// yet. The AppIcon's own source replaces this file.
#include "ui/app_icon.h"

void UpdateAppIcon() {}
void DropAppIcon() {}
