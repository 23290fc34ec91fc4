// The DOS layer's part of booting and shutting down the machine.
#include "dos/dos_boot.h"

#include "dos/dos_internal.h"
#include "dos/folded_names.h"
#include "machine/assigns.h"
#include "machine/host_conf.h"
#include "machine/root.h"

namespace dos {

bool BootDos(const PlatformConfig& config) {
    if (!host::PrepareRoot(config.root)) return false;
    if (!host::LoadHostConf(host::RootPath())) return false;
    host::SetupAssigns();
    return true;
}

void ShutdownDos() {
    FailFileWrites(0, 0);  // a test's full disk does not outlive its machine
    StopCommands();
    StopHandlers();
    host::ClearAssigns();
    host::ClearHostConf();
    ForgetFoldedNames();
    StopNotifications();
}

}  // namespace dos
