// See desktop_notice.h. The notice thread owns the bus connection: it
// opens it for the first notice and again after a call failed (the
// session's bus or its notification service may come later than the
// machine), and closes it when it ends.
#include "desktop/desktop_notice.h"

#include <systemd/sd-bus.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "utility/host_text.h"

namespace desktop {

namespace {

constexpr uint64_t kCallTimeoutMicros = 1000000;
constexpr size_t kMaxWaiting = 8;

struct Notice {
    Priority priority;
    std::string title, text;
};

uint8_t UrgencyOf(Priority priority) {
    return priority == Priority::Error ? 2 : priority == Priority::Warning ? 1 : 0;
}

// Notify(app_name, replaces_id, app_icon, summary, body, actions, hints,
// expire_timeout); FALSE when the bus or the service did not take it.
bool Send(sd_bus* bus, const Notice& notice) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // The bus takes UTF-8 alone.
    std::string title = utility::HostText(notice.title), text = utility::HostText(notice.text);
    int r = sd_bus_message_new_method_call(bus, &call, "org.freedesktop.Notifications",
                                           "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "Notify");
    if (r >= 0) r = sd_bus_message_append(call, "susssas", "Spoolsteward", 0u, "", title.c_str(), text.c_str(), 0);
    if (r >= 0) r = sd_bus_message_append(call, "a{sv}", 1, "urgency", "y", UrgencyOf(notice.priority));
    if (r >= 0) r = sd_bus_message_append(call, "i", -1);
    if (r >= 0) r = sd_bus_call(bus, call, kCallTimeoutMicros, &error, &reply);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return r >= 0;
}

class Notifier {
public:
    ~Notifier() { Stop(); }

    void Post(Notice notice) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || waiting_.size() >= kMaxWaiting) return;
        waiting_.push_back(std::move(notice));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_one();
    }

    void Stop() {
        std::thread ending;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            waiting_.clear();
            ending.swap(thread_);
        }
        wake_.notify_one();
        if (ending.joinable()) ending.join();
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }

private:
    void Run() {
        sd_bus* bus = nullptr;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) break;
            Notice notice = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            if (bus == nullptr && sd_bus_open_user(&bus) < 0) bus = nullptr;
            if (bus != nullptr && !Send(bus, notice)) bus = sd_bus_flush_close_unref(bus);
            lock.lock();
        }
        lock.unlock();
        sd_bus_flush_close_unref(bus);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Notice> waiting_;  // mutex_
    std::thread thread_;          // mutex_; runs while there were notices since the last Stop
    bool stopping_ = false;       // mutex_
};

// Posted to by any task; stopped by the machine's shutdown.
Notifier notifier;

}  // namespace

void PostNotice(Priority priority, const std::string& title, const std::string& text) {
    notifier.Post({priority, title, text});
}

void StopNotices() {
    notifier.Stop();
}

}  // namespace desktop
