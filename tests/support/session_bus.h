// A D-Bus session bus of the test's own (dbus-daemon with a small
// configuration of its own, listening in a private directory), and a
// stand-in of the desktop's notification service on it: it owns
// org.freedesktop.Notifications, answers Notify from a thread of its own
// and records each call.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/host_file.h"
#include "support/temp_root.h"

// Starts a dbus-daemon as a child process and serves notification calls on that bus from a thread,
// so that a test can check what a sender delivered. SessionBus writes the configuration, forks the
// daemon and reads its address through a pipe. That address goes to NotificationService, which
// connects, claims the name and handles incoming messages. The handler appends to a list guarded
// by a mutex, and the test's thread waits on that list through Calls.
class SessionBus {
public:
    SessionBus() {
        std::string config = temp_.Path().string() + "/bus.conf";
        StoreHostFile(config,
                      "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                      " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      "<busconfig><type>session</type><listen>unix:path=" +
                          temp_.Path().string() +
                          "/bus</listen><auth>EXTERNAL</auth>"
                          "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                          "<allow own=\"*\"/></policy>"
                          "</busconfig>\n");
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            execlp("dbus-daemon", "dbus-daemon", "--nofork", "--nopidfile", "--print-address=1",
                   ("--config-file=" + config).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // With the parent's copy of the write end closed, a daemon that exits early (127 when exec
        // fails) gives end of file, and the loop below stops at once.
        close(out[1]);
        // The daemon prints its address once it listens.
        char buffer[512];
        // Up to 100 polls of 100 ms, so about ten seconds of silence; the line may come in pieces
        // and is gathered up to its newline.
        for (int tries = 0; tries < 100 && address_.find('\n') == std::string::npos; ++tries) {
            pollfd wait = {out[0], POLLIN, 0};
            if (poll(&wait, 1, 100) <= 0) continue;
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            address_.append(buffer, static_cast<size_t>(n));
        }
        close(out[0]);
        // Without a newline the address may be cut short, so it is dropped; otherwise only the
        // first line is kept, without its newline.
        if (address_.find('\n') == std::string::npos) address_.clear();
        address_ = address_.substr(0, address_.find('\n'));
    }
    ~SessionBus() {
        // After a failed pipe or fork pid_ is -1, and kill(-1) would signal every process it may
        // reach.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Empty when the daemon did not come up.
    const std::string& Address() const { return address_; }
    // A bus address where no bus listens.
    std::string Nowhere() const { return "unix:path=" + temp_.Path().string() + "/nobus"; }

private:
    TempRoot temp_;
    pid_t pid_ = -1;
    std::string address_;
};

class NotificationService {
public:
    struct Call {
        std::string app, summary, body;
        int urgency = -1;  // -1 without the hint
    };

    explicit NotificationService(const std::string& address) {
        // Static because sd-bus keeps a pointer to the table rather than a copy.
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &NotificationService::Notify, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END};
        // The chain stops at the first failure. The object is registered before the name is
        // requested, so whoever sees the name finds Notify there; with flags 0 the request fails
        // when another connection owns the name.
        bool up = sd_bus_new(&bus_) >= 0 && sd_bus_set_address(bus_, address.c_str()) >= 0 &&
                  sd_bus_set_bus_client(bus_, 1) >= 0 && sd_bus_start(bus_) >= 0 &&
                  sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/Notifications",
                                           "org.freedesktop.Notifications", vtable, this) >= 0 &&
                  sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) >= 0;
        if (!up) return;
        serving_ = true;
        thread_ = std::thread([this] {
            while (!stop_) {
                // A positive result means something was handled, so queued messages are drained
                // before waiting; the wait of 50000 µs bounds how long stop_ goes unnoticed.
                if (sd_bus_process(bus_, nullptr) > 0) continue;
                sd_bus_wait(bus_, 50000);
            }
        });
    }
    ~NotificationService() {
        stop_ = true;
        // The thread uses bus_, so it must end before the connection is released; it is not
        // joinable when the set-up failed.
        if (thread_.joinable()) thread_.join();
        sd_bus_flush_close_unref(bus_);
    }
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    bool Serving() const { return serving_; }

    // The calls so far, once there are `count` or ten seconds have passed.
    std::vector<Call> Calls(size_t count) {
        // Returns a copy taken under the lock; after a timeout it holds fewer than `count` calls,
        // so callers check its size.
        std::unique_lock<std::mutex> lock(mutex_);
        came_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_.size() >= count; });
        return calls_;
    }

private:
    // Runs on the service's thread inside sd_bus_process; `self` is the pointer registered with
    // the vtable.
    static int Notify(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* service = static_cast<NotificationService*>(self);
        const char *app, *icon, *summary, *body;
        uint32_t replaces;
        Call call;
        if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body) < 0) return -EINVAL;
        // The strings read point into the message, so they are copied.
        call.app = app;
        call.summary = summary;
        call.body = body;
        sd_bus_message_skip(m, "as");
        sd_bus_message_enter_container(m, 'a', "{sv}");
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* key;
            sd_bus_message_read(m, "s", &key);
            uint8_t urgency;
            // Each value must be read or skipped, since leaving an entry with data unread fails.
            if (std::string(key) == "urgency" && sd_bus_message_read(m, "v", "y", &urgency) >= 0) {
                call.urgency = urgency;
            } else {
                sd_bus_message_skip(m, "v");
            }
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        uint32_t id;
        {
            std::lock_guard<std::mutex> lock(service->mutex_);
            service->calls_.push_back(call);
            // The size after the append, so ids run 1, 2, 3 and are never 0.
            id = static_cast<uint32_t>(service->calls_.size());
        }
        // The call is recorded before the reply is sent, so a sender that has its reply can
        // already find it in Calls.
        service->came_.notify_all();
        return sd_bus_reply_method_return(m, "u", id);
    }

    sd_bus* bus_ = nullptr;
    bool serving_ = false;
    std::atomic<bool> stop_{false};
    // Started in the constructor's body, when the members declared below it already exist.
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable came_;
    std::vector<Call> calls_;
};
