// The queue's journal (job_journal.h): a ring of the latest events.
#include "jobs/job_journal.h"

#include <cstring>

namespace {

// Written by RecordJobEvent, read by NextJournalEvent: main task only.
JournalEvent events[JOURNAL_EVENTS];
// Sequence number of the last event, and modulo JOURNAL_EVENTS its slot in the ring.
ULONG latest = 0;

void CopyName(char* to, CONST_STRPTR from) {
    std::strncpy(to, from ? from : "", SPOOL_NAME_SIZE - 1);
    // strncpy adds no NUL when the name fills the space.
    to[SPOOL_NAME_SIZE - 1] = '\0';
}

}  // namespace

void RecordJobEvent(UBYTE kind, CONST_STRPTR fileName, CONST_STRPTR newFileName, LONG error) {
    // The first event gets sequence 1 and slot 1; event 513 overwrites it.
    JournalEvent* event = &events[++latest % JOURNAL_EVENTS];
    event->sequence = latest;
    event->kind = kind;
    CopyName(event->fileName, fileName);
    CopyName(event->newFileName, newFileName);
    event->error = error;
}

ULONG LatestJournalSequence() {
    return latest;
}

const JournalEvent* NextJournalEvent(ULONG sequence) {
    if (sequence >= latest) return nullptr;
    // With latest at 600, events 89 to 600 remain, so a caller at 10 continues with 89.
    ULONG oldest = latest >= JOURNAL_EVENTS ? latest - JOURNAL_EVENTS + 1 : 1;
    ULONG next = sequence + 1 < oldest ? oldest : sequence + 1;
    return &events[next % JOURNAL_EVENTS];
}

CONST_STRPTR JournalKindWord(UBYTE kind) {
    // Indexed by JournalKind, so the order must match.
    static const CONST_STRPTR words[] = {"spooled", "renamed", "printed", "failed", "removed"};
    return kind < sizeof words / sizeof *words ? words[kind] : "?";
}
