// The journal of the queue: what became of each job, for clients outside
// the window that must tell their users the truth about a job they handed
// in (the IPP printer's job states). Main task only: the job operations
// record, the command port reads.
//
// Each event has a sequence number, counting from 1; the journal keeps
// the latest kJournalEvents. A job's story is its `spooled` event, then
// any `renamed` (its spool file got a new name), then one end: `printed`
// (its last copy done; a locked job stays in the queue), `failed` (its
// spooling failed, or its spool file vanished; `error` the DOS cause, 0
// for none named) or `removed` (taken out of the queue by the user). A
// printed or failed job mostly leaves the queue next, and that removal is
// recorded too; the first end counts.
#pragma once

#include "core/spool_names.h"
#include "platform/types.h"

#define JOURNAL_EVENTS 512

enum JournalKind { JOURNAL_SPOOLED, JOURNAL_RENAMED, JOURNAL_PRINTED, JOURNAL_FAILED, JOURNAL_REMOVED };

struct JournalEvent {
    ULONG sequence;
    UBYTE kind;                         // JOURNAL_ above
    char fileName[SPOOL_NAME_SIZE];     // the job's spool file
    char newFileName[SPOOL_NAME_SIZE];  // its new name, for JOURNAL_RENAMED
    LONG error;                         // the DOS cause, for JOURNAL_FAILED
};

// Records an event; `newFileName` NULL but for a rename.
void RecordJobEvent(UBYTE kind, CONST_STRPTR fileName, CONST_STRPTR newFileName = nullptr, LONG error = 0);

// The sequence number of the latest event; 0 before the first.
ULONG LatestJournalSequence();

// The event that follows `sequence`, or NULL when none does. An event
// that has left the journal is skipped: the first one kept follows.
const struct JournalEvent* NextJournalEvent(ULONG sequence);

// The word of an event's kind: "spooled", "renamed", ...
CONST_STRPTR JournalKindWord(UBYTE kind);
