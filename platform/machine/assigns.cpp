// The assign table.
#include "machine/assigns.h"

#include <strings.h>
#include <sys/stat.h>

#include <mutex>
#include <vector>

#include "machine/host_conf.h"
#include "machine/root.h"

namespace host {

namespace {

// Keeps a locked list of assign names and their host drawers. SetupAssigns empties it, enters the
// standard names and then those of host.conf; AssignProgramDrawer later repoints PROGDIR, and
// FindAssign answers lookups. SetAssign, ClearAssigns and FindAssign take the lock themselves, so
// a caller inside this code must not already hold it.
struct Assign {
    std::string name;
    std::string drawer;
};
std::mutex assignMutex;
std::vector<Assign> assigns;

// With a root of /home/me/m, "Sys" becomes /home/me/m/Sys, while "/srv/x" is returned unchanged.
std::string FromRoot(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return RootPath() + "/" + path;
}

}  // namespace

void SetAssign(const std::string& name, const std::string& hostDrawer) {
    std::lock_guard<std::mutex> guard(assignMutex);
    for (Assign& assign : assigns) {
        if (strcasecmp(assign.name.c_str(), name.c_str()) == 0) {
            // Replacing the entry in place keeps names unique ignoring case, which lets FindAssign
            // stop at its first match.
            assign.drawer = hostDrawer;
            return;
        }
    }
    assigns.push_back({name, hostDrawer});
}

void SetupAssigns() {
    ClearAssigns();
    SetAssign("T", FromRoot("T"));
    SetAssign("SYS", FromRoot("Sys"));
    SetAssign("ENV", FromRoot("Env"));
    SetAssign("DEVS", FromRoot("Devs"));
    SetAssign("LOCALE", FromRoot("Locale"));
    SetAssign("HELP", FromRoot("Help"));
    SetAssign("PROGDIR", RootPath());
    // These come after the standard names so that an entry such as "sys = /srv/sys" replaces SYS.
    for (const auto& [name, drawer] : HostConfSection("assigns")) {
        std::string bare = name;
        // "WORK:" is stored as WORK; a lone ":" leaves nothing and is skipped.
        if (!bare.empty() && bare.back() == ':') bare.pop_back();
        if (!bare.empty()) SetAssign(bare, FromRoot(drawer));
    }
}

// Note: on the platform PROGDIR: is each process's own program drawer;
// here it is that of the one program the machine runs for its host.
void AssignProgramDrawer(const std::string& programName) {
    // The section returns keys as written, so both spellings of the name are checked.
    for (const auto& [name, drawer] : HostConfSection("assigns")) {
        if (strcasecmp(name.c_str(), "PROGDIR") == 0 || strcasecmp(name.c_str(), "PROGDIR:") == 0) return;
    }
    std::string drawer = FromRoot(programName);
    mkdir(drawer.c_str(), 0700);  // an existing drawer is kept as it is
    SetAssign("PROGDIR", drawer);
}

void ClearAssigns() {
    std::lock_guard<std::mutex> guard(assignMutex);
    assigns.clear();
}

bool FindAssign(const std::string& name, std::string& hostDrawer) {
    std::lock_guard<std::mutex> guard(assignMutex);
    for (const Assign& assign : assigns) {
        if (strcasecmp(assign.name.c_str(), name.c_str()) == 0) {
            hostDrawer = assign.drawer;
            return true;
        }
    }
    return false;
}

}  // namespace host
