// Placeholder until the main window and its events are built: the window
// never opens, so mainWindow stays NULL and there is no title to restore;
// the selection is only kept. The window's own sources replace this file.
#include "ui/main_window.h"
#include "ui/selection.h"

struct Window* mainWindow = nullptr;
struct Job* selectedJob = nullptr;
LONG selectedIndex = 0;

void ShowWindowTitle() {}
