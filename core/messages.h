// Message records: any record that starts with an exec Message and comes
// from the memory pool. The creator owns it until it is sent; whoever
// gets it back frees it with FreeMemory.
#pragma once

#include "platform/exec.h"

// Ticks between two tries of what must not be lost when memory is short:
// a notice, the close request, the quit message.
#define RETRY_TICKS 25

// A zero-filled record of `length` bytes whose replies go to `replyPort`;
// NULL when memory is short or `length` cannot be a message's length
// (smaller than a Message, or beyond the 16-bit mn_Length).
struct Message* CreateMessage(struct MsgPort* replyPort, ULONG length);

// Waits until `message` is back at its reply port and leaves it queued
// there for the port's handler.
void WaitForReply(struct Message* message);

// Empties and deletes a port: requests still queued are replied, since
// their senders wait for them; replies are dropped. NULL is ignored.
void DeletePort(struct MsgPort* port);
