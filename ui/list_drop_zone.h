// The drop zone over the job list without its scroller, for the open
// window registered as an AppWindow; removed around a size change and
// before the window closes.
#pragma once

void AddListDropZone();
void RemoveListDropZone();
