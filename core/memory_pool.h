// The program's one memory pool. The main process, the spool server and
// the client tasks that run spool.device all allocate from it, so a
// semaphore serialises every call. Blocks come zero-filled; records rely
// on fields their creator leaves alone starting as 0.
#pragma once

#include "platform/exec.h"

// Sets up the semaphore and the pool; FALSE when the pool cannot be made.
BOOL CreateMemoryPool();
// A zero-filled block of `size` bytes, aligned for any host type, or NULL
// when the pool cannot grow (or does not exist).
APTR AllocateMemory(ULONG size);
// Gives back a block from AllocateMemory; NULL is ignored.
void FreeMemory(APTR address);
// Deletes the pool with every block still in it.
void DeleteMemoryPool();
