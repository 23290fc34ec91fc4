// The user's operations on the queue and its jobs, as the window's
// buttons, keys and menu items call them. Each takes no argument; those
// that act on a job take the selected job (selectedJob), which may be the
// next-job marker. All run in the main task.
#pragma once

#include "platform/types.h"

// Remove: the selected job and its spool file leave the queue, after a
// question when SAFEREMOVE is on or the job is locked. Nothing happens on
// the marker.
void RemoveSelectedJob();

// Up and Down: the selected entry changes places with the one above or
// below it, and the selection goes with it. A job that comes up past the
// marker arrives paused; the marker going down releases the job it passes.
void MoveSelectedJobUp();
void MoveSelectedJobDown();

// About: the program's name and version.
void ShowAbout();

// The operations whose work comes later; until then they do nothing.
void PrintFiles();
void ChangePrintCount();
void RenameSelectedJob();
void SaveSelectedJobAs();
void DuplicateSelectedJob();
void ToggleSelectedJobLocked();
void RemoveAllJobs();
void StartPrinterPrefs();
void LoadConfiguration();
// A printer command of the Commands menu: the menu item's user data.
void SendPrinterCommand(APTR command);
