// The drawers' entries by folded name; see folded_names.h.
#include "dos/folded_names.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <set>
#include <unordered_map>

#include "utility/host_text.h"
#include "utility/latin1_case.h"

namespace dos {

namespace {

// Drawers kept at once; the one used longest ago goes first.
constexpr size_t kMaxDrawers = 32;
constexpr uint32_t kWatched =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct Drawer {
    dev_t device = 0;
    ino_t inode = 0;
    int watch = -1;
    uint64_t lastUse = 0;
    std::unordered_map<std::string, std::set<std::string>> entries;  // by folded name
};

std::mutex mutex;
int notify = -1;
std::unordered_map<std::string, Drawer> drawers;  // by host path
std::unordered_map<int, std::string> pathOfWatch;
uint64_t uses = 0;

// Case is the machine's: Latin-1 letters fold whatever their host bytes.
std::string Fold(const std::string& name) {
    std::string folded = utility::MachineName(name);
    for (char& c : folded) c = static_cast<char>(utility::ToUpper(static_cast<UBYTE>(c)));
    return folded;
}

void Add(Drawer& drawer, const std::string& name) {
    drawer.entries[Fold(name)].insert(name);
}

void Remove(Drawer& drawer, const std::string& name) {
    auto found = drawer.entries.find(Fold(name));
    if (found == drawer.entries.end()) return;
    found->second.erase(name);
    if (found->second.empty()) drawer.entries.erase(found);
}

void Forget(std::unordered_map<std::string, Drawer>::iterator drawer) {
    inotify_rm_watch(notify, drawer->second.watch);
    pathOfWatch.erase(drawer->second.watch);
    drawers.erase(drawer);
}

void ForgetAll() {
    while (!drawers.empty()) Forget(drawers.begin());
}

// Every change queued so far, applied.
void TakeChanges() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t length = read(notify, buffer, sizeof buffer);
        if (length <= 0) return;
        for (char* at = buffer; at < buffer + length;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                ForgetAll();
                continue;
            }
            auto path = pathOfWatch.find(event->wd);
            if (path == pathOfWatch.end()) continue;
            auto drawer = drawers.find(path->second);
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
                Forget(drawer);
            } else if (event->len == 0) {
                continue;
            } else if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
                Add(drawer->second, event->name);
            } else if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                Remove(drawer->second, event->name);
            }
        }
    }
}

// The first entry of `dir` equal to `name` ignoring case, by listing it.
std::string Listed(const std::string& dir, const std::string& name) {
    std::string first;
    DIR* stream = opendir(dir.c_str());
    if (!stream) return first;
    while (dirent* entry = readdir(stream)) {
        if (Fold(entry->d_name) == Fold(name) && (first.empty() || entry->d_name < first))
            first = entry->d_name;
    }
    closedir(stream);
    return first;
}

// Whether changes to drawers on the file system of `dir` may be made where
// this host is not told of them: network shares and file systems in user
// space (virtual machines' shared folders among them).
bool SharedElsewhere(const std::string& dir) {
    struct statfs info;
    if (statfs(dir.c_str(), &info) != 0) return true;
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x65735546UL:  // FUSE
        case 0x01021997UL:  // 9P
            return true;
        default:
            return false;
    }
}

// The kept drawer at `dir` as it stands now, or NULL where it cannot be
// kept (no notification); `info` is the drawer's own.
Drawer* Kept(const std::string& dir, const struct stat& info) {
    auto found = drawers.find(dir);
    // Another drawer in its place, as after a rename of one above it.
    if (found != drawers.end() && (found->second.device != info.st_dev || found->second.inode != info.st_ino))
        Forget(found);
    else if (found != drawers.end())
        return &found->second;

    if (SharedElsewhere(dir)) return nullptr;
    int watch = inotify_add_watch(notify, dir.c_str(), kWatched);
    if (watch < 0) return nullptr;
    if (pathOfWatch.count(watch)) return nullptr;  // the same drawer kept under another path
    if (drawers.size() >= kMaxDrawers) {
        auto oldest = std::min_element(drawers.begin(), drawers.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        Forget(oldest);
    }
    Drawer& drawer = drawers[dir];
    drawer.device = info.st_dev;
    drawer.inode = info.st_ino;
    drawer.watch = watch;
    pathOfWatch[watch] = dir;
    // Listed after the watch is set, so that a change during the listing is
    // queued and taken after it.
    DIR* stream = opendir(dir.c_str());
    if (!stream) {
        Forget(drawers.find(dir));
        return nullptr;
    }
    while (dirent* entry = readdir(stream)) Add(drawer, entry->d_name);
    closedir(stream);
    TakeChanges();
    auto kept = drawers.find(dir);
    return kept == drawers.end() ? nullptr : &kept->second;
}

}  // namespace

std::string FindEntryNoCase(const std::string& dir, const std::string& name) {
    std::lock_guard<std::mutex> hold(mutex);
    if (notify < 0) notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    struct stat info;
    if (notify < 0 || stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Listed(dir, name);
    TakeChanges();
    Drawer* drawer = Kept(dir, info);
    if (!drawer) return Listed(dir, name);
    drawer->lastUse = ++uses;
    auto found = drawer->entries.find(Fold(name));
    return found == drawer->entries.end() ? std::string() : *found->second.begin();
}

void ForgetFoldedNames() {
    std::lock_guard<std::mutex> hold(mutex);
    if (notify < 0) return;
    ForgetAll();
    close(notify);
    notify = -1;
}

}  // namespace dos
