// The hand-over of the IPP printer's stored jobs to the machine: one
// process takes them in the order they were stored and prints each
// through printer.device, so that it becomes a spool file of
// Spoolsteward's queue. No client waits for this: its job is answered
// once stored, and its state tells the rest (ipp_jobs.h).
//
// Design notes: a job's way through the hand-over process.
// - waiting: stored (its data in an unlinked file of the root), listed
//   in order. A job canceled meanwhile is dropped here, canceled.
// - printing: the bridge's print job (bridge_print.h) converts the
//   document for the printer type and writes it through printer.device;
//   the process waits for its answer. The job
//   passes printer.device alone among the IPP jobs, so the journal's
//   files spooled meanwhile hold its own (AdoptSpooledJob).
// - answered: "ok" adopts the spool file, then gives it the copies asked
//   for, and removes it when a cancel came meanwhile; "error" aborts the
//   job with the machine's reason (a full spool drawer, the machine
//   shutting down).
// StopHandOver ends the process; jobs still waiting are aborted.
#pragma once

#include <string>

#include "host/document_format.h"

namespace ipp {

struct StoredJob {
    int id = 0;
    int fd = -1;           // the document, read from its start; the hand-over closes it
    std::string name;      // the job's name in the machine (the print job's), in Latin-1
    std::string hostName;  // the name as the client gave it, kept for the host (bridge_print.h)
    std::string owner;     // requesting-user-name, kept with the job (bridge_print.h)
    // What the document is, declared or typed; the print converts it for
    // the printer type (document_conversion.h).
    bridge::DocumentFormat format = bridge::DOC_UNKNOWN;
    bridge::PageRanges pages;  // the pages to print, where they can be chosen; empty: all
    int copies = 0;            // asked for by the client; 0: as the queue gives
};

bool StartHandOver();
void StopHandOver();

// Queues the job for the hand-over; FALSE (the fd closed) when it stops.
bool HandOver(const StoredJob& job);

}  // namespace ipp
