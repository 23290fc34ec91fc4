// The modal dialogs of one kind that are open now (EasyRequestArgs'
// requesters, ASL's file requesters, AmigaGuide's viewers), for the host
// side to list and answer. The dialog's task and the host side share each
// record under `mutex`.
#pragma once

#include <mutex>
#include <vector>

#include "platform/types.h"

namespace intui {

// Record has an `ULONG id`, which Add gives it.
template <typename Record>
class OpenDialogs {
public:
    std::mutex mutex;

    // Lists the record under a new id.
    void Add(Record* record) {
        std::lock_guard<std::mutex> lock(mutex);
        record->id = nextId_++;
        records_.push_back(record);
    }
    void Remove(Record* record) {
        std::lock_guard<std::mutex> lock(mutex);
        std::erase(records_, record);
    }
    // With `mutex` held.
    const std::vector<Record*>& All() const { return records_; }
    Record* Find(ULONG id) const {
        for (Record* record : records_) {
            if (record->id == id) return record;
        }
        return nullptr;
    }

private:
    std::vector<Record*> records_;
    ULONG nextId_ = 1;
};

}  // namespace intui
