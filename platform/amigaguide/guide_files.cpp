// The search path of guide files; see guide_files.h.
#include "amigaguide/guide_files.h"

#include <cstdio>

#include "dos/dos_calls.h"

namespace guide {

namespace {

// Size of the path buffers here. A name that does not fit makes AddPart or NameFromLock fail, and
// the place counts as holding no file.
constexpr LONG kPathSize = 1024;

// The full name of `path` when it names a file, else empty.
std::string FileAt(const std::string& path) {
    // A shared lock is enough to examine the object and lets others read it meanwhile.
    BPTR lock = dos::calls::Lock(nullptr, path.c_str(), SHARED_LOCK);
    if (lock == ZERO) return "";
    FileInfoBlock fib{};
    char full[kPathSize] = "";
    // A negative entry type is a file and a positive one a drawer, so a drawer of the same name is
    // not taken for a guide. The full name is asked for last, once the object is known to be a
    // file.
    bool file = dos::calls::Examine(nullptr, lock, &fib) && fib.fib_DirEntryType < 0 &&
                dos::calls::NameFromLock(nullptr, lock, full, kPathSize);
    dos::calls::UnLock(nullptr, lock);
    return file ? full : "";
}

// AddPart puts in the separator where one is needed: DH0:Docs and a.guide give DH0:Docs/a.guide,
// while HELP: and a.guide give HELP:a.guide.
std::string Join(const std::string& drawer, const std::string& name) {
    char buffer[kPathSize];
    std::snprintf(buffer, sizeof buffer, "%s", drawer.c_str());
    if (!dos::calls::AddPart(nullptr, buffer, name.c_str(), kPathSize)) return "";
    return buffer;
}

}  // namespace

std::string FindGuideFile(const std::string& drawer, const std::string& name) {
    if (name.empty()) {
        dos::calls::SetIoErr(nullptr, ERROR_REQUIRED_ARG_MISSING);
        return "";
    }
    std::string found = FileAt(drawer.empty() ? name : Join(drawer, name));
    // A name with a volume or an assign of its own is looked for there only.
    bool absolute = name[0] == '/' || name.find(':') != std::string::npos;
    for (const char* place : {"HELP:", "PROGDIR:"}) {
        if (!found.empty() || absolute) break;
        found = FileAt(Join(place, name));
    }
    // The probes leave their own error codes behind, so the final result is set here, with 0 for
    // success.
    dos::calls::SetIoErr(nullptr, found.empty() ? ERROR_OBJECT_NOT_FOUND : 0);
    return found;
}

bool ReadGuideFile(const std::string& path, std::string* data) {
    BPTR file = dos::calls::Open(nullptr, path.c_str(), MODE_OLDFILE);
    if (file == ZERO) return false;
    // Cleared after the file has opened, so a failed Open leaves the caller's data alone. A failed
    // read, however, leaves the bytes read so far in it.
    data->clear();
    char buffer[8192];
    LONG got;
    while ((got = dos::calls::Read(nullptr, file, buffer, sizeof buffer)) > 0) data->append(buffer, got);
    // The error is fetched before Close, which may set a code of its own, and is put back
    // afterwards.
    LONG error = got < 0 ? dos::calls::IoErr(nullptr) : 0;
    dos::calls::Close(nullptr, file);
    dos::calls::SetIoErr(nullptr, error);
    return got == 0;
}

std::string DrawerOf(const std::string& path) {
    const char* end = dos::calls::PathPart(nullptr, path.c_str());
    // PathPart points into the string it was given, so the distance from the start is the drawer's
    // length: HELP:docs/a.guide gives HELP:docs.
    return path.substr(0, static_cast<size_t>(end - path.c_str()));
}

}  // namespace guide
