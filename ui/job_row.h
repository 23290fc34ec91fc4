// One row of the window's job list: the render hook GadTools calls for
// each visible entry, and the size text it shows.
#pragma once

#include "platform/gadtools.h"
#include "platform/hooks.h"

// Room for the longest size text, "4194304K" or "4096.0M", and its NUL.
#define SIZE_TEXT_SIZE 12

// `size` bytes as the list shows them, into `text` of SIZE_TEXT_SIZE
// bytes: plain below 1024, then whole kilobytes with a 'K', from a megabyte
// on megabytes with one decimal and an 'M', each rounded from the
// truncated hundredths.
void FormatJobSize(STRPTR text, ULONG size);

// The job drawn in the highlight pen: the print engine's currentJob as the
// last refresh of the list found it. The hook runs on the input task when
// a scroll arrives, so it never reads the engine's own variable; this copy
// is written by RefreshJobList on the main process only while the list is
// detached, when no row is drawn.
extern struct Job* highlightedJob;

// The list view's render hook (GTLV_CallBack): draws the Job `node` into
// the LVDrawMsg's bounds. It runs on whichever task draws the list view
// (the main process, or the input task for a scroll or a click), always
// under the display lock, and reads only jobs of the attached list.
uintptr_t RenderJobRow(struct Hook* hook, APTR node, APTR message);
// Never changed after it is defined.
extern struct Hook jobRowHook;
