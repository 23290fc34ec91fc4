// Booting the machine in this process and taking it down again. Each part
// of the stand-in comes up in order and goes down in the reverse order;
// a test process can do this again and again. The machine holds its root
// (root.h) from DOS's boot until the kernel is down.
#include <atomic>

#include "console/console_handler.h"
#include "desktop/desktop_notice.h"
#include "devices/port/port_device.h"
#include "display/display.h"
#include "display/workbench_feed.h"
#include "dos/dos_boot.h"
#include "exec/kernel.h"
#include "icon/default_icons.h"
#include "machine/clock.h"
#include "machine/root.h"
#include "platform/host.h"
#include "prefs/printer_prefs.h"
#include "programs/program_start.h"
#include "workbench/app_objects.h"
#include "workbench/workbench_input.h"
#include "workbench/workbench_process.h"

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
        host::ReleaseRoot();
        kernel::ShutdownExec();
        running = false;
        return FALSE;
    }
    // The default icons, for the user to change as files of the machine.
    icon::InstallDefaultIcons(host::RootPath() + "/Env/Sys");
    if (!kernel::AdoptThread(config.taskName, true)) {
        dos::ShutdownDos();
        host::ReleaseRoot();
        kernel::ShutdownExec();
        running = false;
        return FALSE;
    }
    host::SetWorkbenchOwnFeed({wb::WorkbenchDropHostFiles, wb::WorkbenchScreenModeChange});
    if (!host::BootDisplay()) {
        host::ShutdownDisplay();
        dos::ShutdownDos();
        kernel::ReleaseThread();
        host::ReleaseRoot();
        kernel::ShutdownExec();
        running = false;
        return FALSE;
    }
    port::BootPortDevices();
    programs::InstallMachinePrograms();
    // A Workbench that cannot start leaves a machine without a desktop,
    // which still serves its programs.
    if (config.workbench) wb::StartWorkbench();
    return TRUE;
}

BOOL ShutdownPlatform() {
    if (!running) return FALSE;
    // The machine's programs still open end first: they may hold windows
    // and devices.
    programs::StopMachinePrograms();
    console::StopConsoles();  // their windows close before the Workbench's screen and the display go
    wb::StopWorkbench();
    wb::ClearObjects();
    prefs::UsePrinterPrefs(nullptr);  // used preferences last one boot
    port::ShutdownPortDevices();
    host::ShutdownDisplay();
    desktop::StopNotices();  // no requester is left to post one
    dos::ShutdownDos();
    kernel::ReleaseThread();
    // A task that did not end may still write in the root: it stays held
    // until the process ends.
    if (!kernel::ShutdownExec()) return FALSE;
    host::ReleaseRoot();
    running = false;
    return TRUE;
}
