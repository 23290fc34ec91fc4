// StartNotify and EndNotify: the host's inotify watches a drawer (or the
// drawer of a file) and one watcher thread signals the tasks whose
// requests it concerns. The thread sleeps in poll until the kernel reports
// a change or the machine shuts down; nothing looks again on a timer.
//
// Note: only NRF_SEND_SIGNAL is served; a request for messages fails with
// ERROR_ACTION_NOT_KNOWN. nr_FullName is not filled in.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "dos/dos_platform.h"

namespace dos {

namespace {

constexpr uint32_t kChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

struct Watched {
    int watch;
    std::string name;  // the file's name in the watched drawer; empty: any entry of the drawer
};

// Guarded by `mutex`: written by the callers of StartNotify and EndNotify,
// read by the watcher thread.
std::mutex mutex;
int notify = -1;
int wake = -1;
std::thread watcher;
std::unordered_map<NotifyRequest*, Watched> requests;

void Tell(const NotifyRequest* request) {
    IExec->Signal(request->nr_stuff.nr_Signal.nr_Task, 1UL << request->nr_stuff.nr_Signal.nr_SignalNum);
}

void Serve(const char* events, ssize_t length) {
    std::lock_guard<std::mutex> hold(mutex);
    for (const char* at = events; at < events + length;) {
        auto* event = reinterpret_cast<const inotify_event*>(at);
        at += sizeof(inotify_event) + event->len;
        std::string name = event->len > 0 ? event->name : "";
        for (const auto& [request, watched] : requests) {
            if (watched.watch == event->wd && (watched.name.empty() || watched.name == name)) Tell(request);
        }
    }
}

void Watch(int inotify, int stop) {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        pollfd fds[2] = {{inotify, POLLIN, 0}, {stop, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents != 0) return;
        ssize_t got = read(inotify, buffer, sizeof buffer);
        if (got > 0) Serve(buffer, got);
    }
}

// Opens inotify and starts the watcher, once; `mutex` held.
bool Started() {
    if (notify >= 0) return true;
    notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake = eventfd(0, EFD_CLOEXEC);
    if (notify < 0 || wake < 0) {
        if (notify >= 0) close(notify);
        if (wake >= 0) close(wake);
        notify = wake = -1;
        return false;
    }
    watcher = std::thread(Watch, notify, wake);
    return true;
}

// Whether another request still uses the watch; `mutex` held.
bool InUse(int watch) {
    for (const auto& entry : requests) {
        if (entry.second.watch == watch) return true;
    }
    return false;
}

}  // namespace

namespace calls {

LONG StartNotify(DOSIFace*, NotifyRequest* request) {
    if (request == nullptr || request->nr_Name == nullptr) {
        SetIoErrCode(ERROR_REQUIRED_ARG_MISSING);
        return DOSFALSE;
    }
    if (!(request->nr_Flags & NRF_SEND_SIGNAL) || request->nr_stuff.nr_Signal.nr_Task == nullptr) {
        SetIoErrCode(ERROR_ACTION_NOT_KNOWN);
        return DOSFALSE;
    }
    HostPath host;
    if (!ResolvePath(request->nr_Name, host)) return DOSFALSE;
    struct stat info;
    Watched watched{-1, ""};
    std::string drawer = host.path;
    if (!host.exists || stat(host.path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        // A file, there or not yet: its drawer, for entries of its name.
        size_t cut = host.path.find_last_of('/');
        drawer = cut == 0 ? "/" : host.path.substr(0, cut);
        watched.name = host.path.substr(cut + 1);
    }
    std::lock_guard<std::mutex> hold(mutex);
    if (!Started()) {
        SetIoErrCode(ERROR_NO_FREE_STORE);
        return DOSFALSE;
    }
    watched.watch = inotify_add_watch(notify, drawer.c_str(), kChanges | IN_MASK_ADD);
    if (watched.watch < 0) {
        SetIoErrCode(ErrnoToDos(errno));
        return DOSFALSE;
    }
    requests[request] = watched;
    return DOSTRUE;
}

void EndNotify(DOSIFace*, NotifyRequest* request) {
    std::lock_guard<std::mutex> hold(mutex);
    auto found = requests.find(request);
    if (found == requests.end()) return;
    int watch = found->second.watch;
    requests.erase(found);
    if (!InUse(watch)) inotify_rm_watch(notify, watch);
}

}  // namespace calls

void StopNotifications() {
    std::unique_lock<std::mutex> hold(mutex);
    if (notify < 0) return;
    uint64_t one = 1;
    if (write(wake, &one, sizeof one) != static_cast<ssize_t>(sizeof one)) return;
    std::thread ending = std::move(watcher);
    hold.unlock();
    ending.join();
    hold.lock();
    requests.clear();
    close(notify);
    close(wake);
    notify = wake = -1;
}

}  // namespace dos
