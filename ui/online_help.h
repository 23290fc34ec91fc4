// The program's manual, shown from the window's Help key.
#pragma once

// Shows the manual and returns once the user has closed it; silent when
// it cannot be shown.
void ShowHelp();
