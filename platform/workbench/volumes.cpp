// The Workbench's volumes; see volumes.h.
#include "workbench/volumes.h"

#include <sys/stat.h>

#include <cstdlib>

#include "machine/assigns.h"
#include "machine/host_conf.h"
#include "machine/root.h"

namespace wb {

namespace {

// With HOME as /home/u, "~/Work" gives /home/u/Work, while "~x" counts as a relative path. An
// empty result means HOME was needed but is not set; IsDrawer turns it down.
std::string HomeDrawer() {
    const char* setting = host::HostConfValue("workbench", "home");
    std::string value = setting != nullptr ? setting : "~";
    const char* home = std::getenv("HOME");
    if (value == "~" || value.rfind("~/", 0) == 0) {
        if (home == nullptr || *home == '\0') return "";
        return std::string(home) + value.substr(1);
    }
    if (!value.empty() && value[0] == '/') return value;
    return host::RootPath() + "/" + value;
}

bool IsDrawer(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<Volume> MountVolumes() {
    std::vector<Volume> volumes = {{"SYS", "SYS:"}};
    std::string home = HomeDrawer();
    if (IsDrawer(home)) {
        // The assign is made before the volume is listed, so "Home:" already resolves for whoever
        // reads the list.
        host::SetAssign("Home", home);
        volumes.push_back({"Home", "Home:"});
    } else if (host::HostConfValue("workbench", "home") != nullptr) {
        // Only a configured home is reported; a default one that is missing just leaves SYS:
        // alone.
        host::ReportBadHostConfValue("workbench", "home", "a drawer");
    }
    return volumes;
}

}  // namespace wb
