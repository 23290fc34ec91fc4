// RowQueue; see row_queue.h.
#include "datatypes/row_queue.h"

#include <cstring>

namespace datatypes {

RowQueue::RowQueue(FileRows* source, ULONG rows, ULONG rowBytes, Task* producer, ULONG roomSignal)
    : source_(source),
      rows_(rows),
      rowBytes_(rowBytes),
      producer_(producer),
      roomSignal_(roomSignal),
      ring_(kSlots * rowBytes) {}

bool RowQueue::Feed() {
    ULONG next;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ended_ || filled_ - taken_ == kSlots) return false;
        next = filled_;
    }
    // The slot is the feeder's alone until the row is counted filled.
    bool read = source_->Read(next, ring_.data() + next % kSlots * rowBytes_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (read) ++filled_;
    ended_ = !read || filled_ == rows_;
    arrived_.notify_all();
    return true;
}

// Rows before y are passed as they come, so that a picture that shrinks
// by more than the ring holds never waits on a full ring.
bool RowQueue::Take(ULONG y, UBYTE* row) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (filled_ <= y) {
        if (ended_) return false;
        if (taken_ < filled_) {
            taken_ = filled_;
            IExec->Signal(producer_, roomSignal_);
        }
        arrived_.wait(lock);
    }
    std::memcpy(row, ring_.data() + y % kSlots * rowBytes_, rowBytes_);
    taken_ = y + 1;
    IExec->Signal(producer_, roomSignal_);
    return true;
}

}  // namespace datatypes
