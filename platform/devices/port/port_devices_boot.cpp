// The port devices at boot: every section "[NAME.device]" that is not a
// built-in device becomes a port device. The built-in port devices are
// made at boot too, not at their first open, so that host.conf problems of
// their units are reported at start; exec's shutdown ends them.
#include <string>
#include <vector>

#include "devices/port/port_device.h"
#include "devices/sinks/simulated_printer.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "machine/host_conf.h"
#include "platform/parallel.h"
#include "platform/serial.h"

namespace port {

namespace {

std::vector<Device*> added;

bool IsBuiltin(const std::string& name) {
    for (const kernel::BuiltinDevice* entry = kernel::builtinDevices; entry->name; ++entry) {
        if (name == entry->name) return true;
    }
    return false;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void BootPortDevices() {
    for (const kernel::BuiltinDevice* entry = kernel::builtinDevices; entry->name; ++entry) {
        std::string name = entry->name;
        if (name != PARALLELNAME && name != SERIALNAME) continue;
        if (exec::FindName(&SysBase->DeviceList, entry->name)) continue;
        if (Device* device = entry->create()) exec::AddDevice(device);
    }
    for (const std::string& section : host::HostConfSectionNames()) {
        if (!EndsWith(section, ".device") || IsBuiltin(section)) continue;
        if (exec::FindName(&SysBase->DeviceList, section.c_str())) continue;  // named twice
        if (Device* device = CreatePortDevice(section.c_str(), Kind::Parallel)) {
            exec::AddDevice(device);
            added.push_back(device);
        }
    }
}

void ShutdownPortDevices() {
    for (Device* device : added) {
        exec::RemDevice(device);
        DestroyPortDevice(device);
    }
    added.clear();
    sinks::ForgetSimulatedPrinters();
}

}  // namespace port
