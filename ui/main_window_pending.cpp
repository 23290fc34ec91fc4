// Placeholder until the main window and its events are built: the window
// never opens, so mainWindow stays NULL and there is no title to restore.
// The window's own sources replace this file.
#include "ui/main_window.h"

struct Window* mainWindow = nullptr;

void ShowWindowTitle() {}
