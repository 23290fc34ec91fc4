// The extra signals of modal dialogs, one set per task that asked for it.
// Each task reads and changes only its own entry; the mutex guards the
// list that they share.
#include "intuition/modal_wait.h"

#include <mutex>
#include <vector>

#include "exec/kernel.h"

namespace {

struct ModalWait {
    Task* task;
    ULONG signals;
    ModalServe serve;
};

std::mutex waitsMutex;
std::vector<ModalWait> waits;

// A copy of the calling task's entry; its signals are 0 when it set none.
ModalWait CurrentWait() {
    Task* self = kernel::CurrentTask();
    std::lock_guard<std::mutex> lock(waitsMutex);
    for (const ModalWait& wait : waits) {
        if (wait.task == self) return wait;
    }
    return {self, 0, nullptr};
}

}  // namespace

void SetModalWait(ULONG signals, ModalServe serve) {
    Task* self = kernel::CurrentTask();
    std::lock_guard<std::mutex> lock(waitsMutex);
    std::erase_if(waits, [self](const ModalWait& wait) { return wait.task == self; });
    if (signals != 0 && serve != nullptr) waits.push_back({self, signals, serve});
}

namespace intui {

ULONG ModalWaitSignals() {
    return CurrentWait().signals;
}

void ServeModalWait(ULONG received, const std::string& dialog) {
    ModalWait wait = CurrentWait();
    if (received & wait.signals) wait.serve(received & wait.signals, dialog.c_str());
}

}  // namespace intui
