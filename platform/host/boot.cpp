// Booting the machine in this process and taking it down again. Each part
// of the stand-in comes up in order and goes down in the reverse order;
// a test process can do this again and again.
#include <atomic>

#include "devices/port/port_device.h"
#include "dos/dos_boot.h"
#include "exec/kernel.h"
#include "host/clock.h"
#include "host/display.h"
#include "platform/host.h"

namespace {

std::atomic<bool> running{false};

}  // namespace

BOOL BootPlatform(const PlatformConfig& config) {
    bool expected = false;
    if (!running.compare_exchange_strong(expected, true)) return FALSE;
    host::BootClock(config);
    if (!kernel::BootExec()) {
        running = false;
        return FALSE;
    }
    if (!dos::BootDos(config)) {
        kernel::ShutdownExec();
        running = false;
        return FALSE;
    }
    if (!kernel::AdoptThread(config.taskName, true)) {
        dos::ShutdownDos();
        kernel::ShutdownExec();
        running = false;
        return FALSE;
    }
    if (!host::BootDisplay()) {
        host::ShutdownDisplay();
        dos::ShutdownDos();
        kernel::ReleaseThread();
        kernel::ShutdownExec();
        running = false;
        return FALSE;
    }
    port::BootPortDevices();
    return TRUE;
}

BOOL ShutdownPlatform() {
    if (!running) return FALSE;
    port::ShutdownPortDevices();
    host::ShutdownDisplay();
    dos::ShutdownDos();
    kernel::ReleaseThread();
    if (!kernel::ShutdownExec()) return FALSE;
    running = false;
    return TRUE;
}
