// Placeholder until these operations are built: the menu items and keys
// that call them are there, and do nothing yet. Each operation's own
// source replaces its line here.
#include "printing/job_operations.h"
#include "printing/scheduler.h"
#include "ui/online_help.h"

void ShowHelp() {}
