// Rows decoded ahead: while printer.device's task packs a picture left in
// its file, the print process decodes the next rows into a ring of a few,
// so that decoding and packing run side by side.
//
// Design notes. Rows go through in order, 0 to the picture's last; row r
// lies in slot r % kSlots while it waits.
// - filling (print process, Feed): a slot is free while fewer than kSlots
//   rows wait (`filled_` - `taken_`); Feed decodes the next row into it
//   and counts it filled. When the ring is full it does nothing, and the
//   process waits for `roomSignal` (or its request's end).
// - taking (printer.device's task, Take): waits on `arrived_` until the
//   row asked for has been filled or no more rows come (`ended_`),
//   counting the rows before it taken as they come, copies it out, counts
//   it taken and signals the process that there is room.
// - ended: the last row was filled, or the file did not give the next
//   (`failed`): Take of a row not filled answers FALSE.
// The process stops feeding once its dump request has ended, so a dump
// that ends early (an abort, a port's error) leaves nobody waiting.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "datatypes/dt_object.h"

namespace datatypes {

class RowQueue {
public:
    // The rows of `source` (`rows` rows of `rowBytes`), fed by `producer`,
    // which is told of room by `roomSignal`.
    RowQueue(FileRows* source, ULONG rows, ULONG rowBytes, Task* producer, ULONG roomSignal);
    // Decodes the next row into a free slot; FALSE when there is nothing
    // to do (the ring is full, or every row has been fed).
    bool Feed();
    // Row y at `row`; FALSE when it does not come.
    bool Take(ULONG y, UBYTE* row);

private:
    static const size_t kSlots = 8;
    FileRows* source_;
    const ULONG rows_;
    const size_t rowBytes_;
    Task* const producer_;
    const ULONG roomSignal_;
    std::vector<UBYTE> ring_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    ULONG filled_ = 0;  // under the mutex
    ULONG taken_ = 0;   // under the mutex
    bool ended_ = false;
};

}  // namespace datatypes
