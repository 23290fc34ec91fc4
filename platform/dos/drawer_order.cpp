// The order of a drawer's entries as ExNext, and so MatchFirst and
// MatchNext, hand them out: oldest first, by when each object was made,
// so that a program that rebuilds its state from a scan finds its files in
// the order it wrote them.
//
// Host file systems keep a birth time (statx) only to the tick of a coarse
// clock, and files made in a quick row all share one. Objects the DOS
// layer makes therefore also carry the time they were made, to the
// nanosecond, in the attribute "user.dos.created", which orders entries
// born in the same tick; an object made outside the machine counts as made
// at the start of its tick there. Where the file system keeps no birth
// time, the last change stands in for it. Equal times go by name. Birth
// times are read once per listing, the attribute only for entries that
// share a birth time with another.
// Note: the platform's file systems list a drawer in an order of their
// own; here it is the order of creation.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "dos/dos_internal.h"

namespace dos {

namespace {

const char creationAttribute[] = "user.dos.created";

using Nanoseconds = long long;

Nanoseconds FromTimestamp(const statx_timestamp& time) {
    return static_cast<Nanoseconds>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

struct Entry {
    Nanoseconds born;     // the host's birth time
    Nanoseconds created;  // the DOS layer's own time of creation, else `born`
    std::string name;
};

// The host's birth time of the entry; 0 when it cannot be read (the entry
// went meanwhile: ExNext skips it anyway).
Nanoseconds BirthTime(int drawer, const char* name) {
    struct statx info;
    if (statx(drawer, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_BTIME | STATX_MTIME, &info) != 0) {
        return 0;
    }
    return FromTimestamp((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
}

Nanoseconds CreationTime(const std::string& drawerPath, const Entry& entry) {
    char value[32];
    ssize_t length = lgetxattr((drawerPath + "/" + entry.name).c_str(), creationAttribute, value, sizeof value - 1);
    if (length <= 0) return entry.born;
    value[length] = '\0';
    return std::strtoll(value, nullptr, 10);
}

bool ByName(const Entry& a, const Entry& b) {
    int folded = strcasecmp(a.name.c_str(), b.name.c_str());
    return folded != 0 ? folded < 0 : a.name < b.name;
}

bool BornEarlier(const Entry& a, const Entry& b) {
    return a.born != b.born ? a.born < b.born : ByName(a, b);
}

bool MadeEarlier(const Entry& a, const Entry& b) {
    return a.created != b.created ? a.created < b.created : ByName(a, b);
}

}  // namespace

void MarkCreated(const std::string& hostPath) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char value[32];
    int length =
        snprintf(value, sizeof value, "%lld", static_cast<Nanoseconds>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // Without user attributes the birth time has to serve.
    setxattr(hostPath.c_str(), creationAttribute, value, static_cast<size_t>(length), 0);
}

std::vector<std::string> ListDrawer(const std::string& path) {
    std::vector<Entry> entries;
    DIR* stream = opendir(path.c_str());
    if (!stream) return {};
    int drawer = dirfd(stream);
    while (dirent* entry = readdir(stream)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        Nanoseconds born = BirthTime(drawer, entry->d_name);
        entries.push_back({born, born, entry->d_name});
    }
    closedir(stream);
    std::sort(entries.begin(), entries.end(), BornEarlier);
    // Entries born in one tick are ordered by the time DOS made them.
    for (auto run = entries.begin(); run != entries.end();) {
        auto end = std::find_if(run, entries.end(), [run](const Entry& e) { return e.born != run->born; });
        if (end - run > 1) {
            for (auto entry = run; entry != end; ++entry) entry->created = CreationTime(path, *entry);
            std::sort(run, end, MadeEarlier);
        }
        run = end;
    }
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (Entry& entry : entries) names.push_back(std::move(entry.name));
    return names;
}

}  // namespace dos
