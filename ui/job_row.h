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

// The list view's render hook (GTLV_CallBack): draws the Job `node` into
// the LVDrawMsg's bounds.
uintptr_t RenderJobRow(struct Hook* hook, APTR node, APTR message);
extern struct Hook jobRowHook;
