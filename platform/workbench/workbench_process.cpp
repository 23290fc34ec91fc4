// The Workbench process and the queue through which others reach it.
//
// Design notes. The process "Workbench" is Starting until its libraries,
// reply port and windows are up, then Running: it waits for its windows'
// IDCMP ports, the AppMessage replies, the queue signal, DOS's signal of
// changes in open drawers and CTRL-C. Each wake-up frees the replies that
// came back, reads changed drawers again, serves the windows' messages
// and then the queue (the table changed: show it again; queued work: run
// it and tell its caller). CTRL-C (StopWorkbench) ends it: its windows close,
// queued callers are told it ran not, and the process is Gone.
//
// The "changed" flag is taken before each piece of work, so that work
// queued after a change (WaitWorkbenchIdle, say) runs after the change
// is shown.
#include "workbench/workbench_process.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "dos/dos_calls.h"
#include "exec/kernel.h"
#include "workbench/app_message.h"
#include "workbench/workbench_state.h"

namespace wb {

namespace {

struct Work {
    std::function<void()> body;
    bool done = false;
    bool ran = false;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable changedState;
    std::deque<Work*> work;
    bool objectsChanged = false;
    Task* task = nullptr;
    ULONG signal = 0;
    enum { Gone, Starting, Running } state = Gone;
    bool started = false;  // Starting ended with the windows open
};
Queue q;

template <typename IFace>
bool OpenIface(const char* name, IFace*& iface) {
    Library* base = IExec->OpenLibrary(name, 0);
    if (base == nullptr) return false;
    W().bases.push_back(base);
    iface = reinterpret_cast<IFace*>(IExec->GetInterface(base, "main", 1, nullptr));
    return iface != nullptr;
}

void CloseIfaces() {
    Workbench& w = W();
    for (Interface* iface : {reinterpret_cast<Interface*>(w.intuition), reinterpret_cast<Interface*>(w.graphics),
                             reinterpret_cast<Interface*>(w.gadtools)}) {
        if (iface != nullptr) IExec->DropInterface(iface);
    }
    for (Library* base : w.bases) IExec->CloseLibrary(base);
    w = Workbench{};
}

void ServeQueue() {
    for (;;) {
        Work* work = nullptr;
        bool changed;
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            changed = q.objectsChanged;
            q.objectsChanged = false;
            if (!q.work.empty()) {
                work = q.work.front();
                q.work.pop_front();
            }
        }
        if (changed) {
            ShowBackdrop();
            BuildMenus();
        }
        if (work == nullptr) {
            if (!changed) return;
            continue;
        }
        work->body();
        std::lock_guard<std::mutex> lock(q.mutex);
        work->ran = work->done = true;
        q.changedState.notify_all();
    }
}

// Takes the first message waiting at one of the Workbench's windows.
bool NextWindowMessage(IconWindow** from, IntuiMessage* copy) {
    std::vector<IconWindow*> windows;
    if (W().backdrop.window != nullptr) windows.push_back(&W().backdrop);
    for (IconWindow* iw : W().drawers) windows.push_back(iw);
    for (IconWindow* iw : windows) {
        if (auto* msg = reinterpret_cast<IntuiMessage*>(W().gadtools->GT_GetIMsg(iw->window->UserPort))) {
            *copy = *msg;
            W().gadtools->GT_ReplyIMsg(msg);
            *from = iw;
            return true;
        }
    }
    return false;
}

// Serves the windows' messages until none waits. Each is taken afresh,
// since serving one may open or close windows.
void ServeWindows() {
    IconWindow* iw;
    IntuiMessage msg;
    while (NextWindowMessage(&iw, &msg)) {
        switch (msg.Class) {
            case IDCMP_CLOSEWINDOW:
                CloseDrawer(iw);
                break;
            case IDCMP_MENUPICK:
                MenuPicked(msg.Code);
                break;
            case IDCMP_NEWSIZE:
                LayoutIcons(iw);
                UpdateScrollers(iw);
                DrawIcons(iw);
                break;
            case IDCMP_GADGETDOWN:
            case IDCMP_GADGETUP:
            case IDCMP_INTUITICKS:
                ScrollerMessage(iw, &msg);
                break;
            case IDCMP_MOUSEMOVE:
                if (!ScrollerMessage(iw, &msg)) PointerMessage(iw, &msg);
                break;
            case IDCMP_MOUSEBUTTONS:
                PointerMessage(iw, &msg);
                break;
            default:
                break;
        }
    }
}

ULONG WindowSignals() {
    ULONG mask = 0;
    if (W().backdrop.window != nullptr) mask |= 1UL << W().backdrop.window->UserPort->mp_SigBit;
    for (IconWindow* iw : W().drawers) mask |= 1UL << iw->window->UserPort->mp_SigBit;
    return mask;
}

bool SetUp() {
    Workbench& w = W();
    return OpenIface("intuition.library", w.intuition) && OpenIface("graphics.library", w.graphics) &&
           OpenIface("gadtools.library", w.gadtools) && OpenAppReplies();
}

LONG WorkbenchMain() {
    BYTE sig = IExec->AllocSignal(-1);
    W().drawerSignal = IExec->AllocSignal(-1);
    ULONG drawerMask = W().drawerSignal >= 0 ? 1UL << W().drawerSignal : 0;
    bool ok = sig >= 0 && SetUp() && OpenWorkbenchWindows();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.signal = sig >= 0 ? 1UL << sig : 0;
        q.state = ok ? Queue::Running : Queue::Gone;
        q.started = ok;
        q.changedState.notify_all();
    }
    while (ok) {
        ULONG got = IExec->Wait(WindowSignals() | AppReplySignal() | q.signal | drawerMask | SIGBREAKF_CTRL_C);
        CollectAppReplies();
        if (got & drawerMask) RereadDrawers();
        ServeWindows();
        ServeQueue();
        if (got & SIGBREAKF_CTRL_C) break;
    }
    if (ok) CloseWorkbenchWindows();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.state = Queue::Gone;
        for (Work* work : q.work) work->done = true;  // ran stays false
        q.work.clear();
        q.changedState.notify_all();
    }
    CloseAppReplies();
    if (W().drawerSignal >= 0) IExec->FreeSignal(W().drawerSignal);
    CloseIfaces();
    if (sig >= 0) IExec->FreeSignal(sig);
    std::lock_guard<std::mutex> lock(q.mutex);
    q.task = nullptr;
    q.changedState.notify_all();
    return 0;
}

}  // namespace

Workbench& W() {
    static Workbench workbench;
    return workbench;
}

bool StartWorkbench() {
    std::unique_lock<std::mutex> lock(q.mutex);
    if (q.task != nullptr) return q.state == Queue::Running;
    q.state = Queue::Starting;
    q.started = false;
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&WorkbenchMain)},
                            {NP_Name, reinterpret_cast<uintptr_t>("Workbench")},
                            {NP_Priority, 1},
                            {TAG_DONE, 0}};
    Process* process = dos::calls::CreateNewProc(nullptr, tags);
    if (process == nullptr) {
        q.state = Queue::Gone;
        return false;
    }
    q.task = &process->pr_Task;
    q.changedState.wait(lock, [] { return q.state != Queue::Starting; });
    if (!q.started) q.changedState.wait(lock, [] { return q.task == nullptr; });
    return q.started;
}

void StopWorkbench() {
    std::unique_lock<std::mutex> lock(q.mutex);
    if (q.task == nullptr) return;
    IExec->Signal(q.task, SIGBREAKF_CTRL_C);
    q.changedState.wait(lock, [] { return q.task == nullptr; });
}

Task* WorkbenchTask() {
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.state == Queue::Running ? q.task : nullptr;
}

bool RunInWorkbench(const std::function<void()>& body) {
    Work work;
    {
        std::unique_lock<std::mutex> lock(q.mutex);
        if (q.state != Queue::Running) return false;
        if (kernel::CurrentTask() == q.task) {
            lock.unlock();
            body();
            return true;
        }
        work.body = body;
        q.work.push_back(&work);
        IExec->Signal(q.task, q.signal);
        q.changedState.wait(lock, [&work] { return work.done; });
    }
    return work.ran;
}

void ObjectsChanged() {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.state != Queue::Running) return;
    q.objectsChanged = true;
    IExec->Signal(q.task, q.signal);
}

void WaitWorkbenchIdle() {
    // Input that reached the windows before this call is served too.
    RunInWorkbench([] { ServeWindows(); });
}

}  // namespace wb
