// The lock registry: who holds which host object, for locks and open files
// alike.
//
// Rules (checked under one mutex):
// - an exclusive hold is granted only when nobody else holds the object,
//   and while it lasts nobody else gets any hold;
// - a writer (a MODE_NEWFILE handle) is granted only when nobody holds the
//   object; while it lasts, shared holds may join, but no second writer and
//   no exclusive hold. Note: on the platform a new file shuts out shared
//   locks too; here readers may follow a file that is still being written,
//   and a lock test sees such a name as taken;
// - shared holds coexist with each other and with a writer.
// ChangeMode to exclusive succeeds only for the sole holder.
#include <map>

#include "dos/dos_internal.h"

namespace dos {

namespace {

struct Holders {
    int shared = 0;
    int writers = 0;
    int exclusive = 0;
    // Writes through any handle of the object since it was first held: a
    // copy of its bytes taken while the count stood where it stands now is
    // still the file's.
    ULONG writes = 0;
    // Packets for the object at its handler, sent and not yet served.
    int packetsOut = 0;
    int Total() const { return shared + writers + exclusive; }
};

struct KeyLess {
    bool operator()(const ObjectKey& a, const ObjectKey& b) const {
        return a.dev != b.dev ? a.dev < b.dev : a.ino < b.ino;
    }
};

std::mutex registryMutex;
std::map<ObjectKey, Holders, KeyLess> registry;

bool Grantable(const Holders& holders, Hold hold) {
    switch (hold) {
        case Hold::shared:
            return holders.exclusive == 0;
        case Hold::writer:
        case Hold::exclusive:
            return holders.Total() == 0;
    }
    return false;
}

void Add(Holders& holders, Hold hold, int delta) {
    switch (hold) {
        case Hold::shared:
            holders.shared += delta;
            break;
        case Hold::writer:
            holders.writers += delta;
            break;
        case Hold::exclusive:
            holders.exclusive += delta;
            break;
    }
}

}  // namespace

bool RegistryAcquire(const ObjectKey& key, Hold hold) {
    std::lock_guard<std::mutex> guard(registryMutex);
    Holders& holders = registry[key];
    if (!Grantable(holders, hold)) {
        if (holders.Total() == 0) registry.erase(key);
        SetIoErrCode(ERROR_OBJECT_IN_USE);
        return false;
    }
    Add(holders, hold, 1);
    return true;
}

void RegistryRelease(const ObjectKey& key, Hold hold) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto found = registry.find(key);
    if (found == registry.end()) return;
    Add(found->second, hold, -1);
    if (found->second.Total() <= 0) registry.erase(found);
}

bool RegistryChange(const ObjectKey& key, Hold from, Hold to) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto found = registry.find(key);
    if (found == registry.end()) {
        SetIoErrCode(ERROR_INVALID_LOCK);
        return false;
    }
    Holders others = found->second;
    Add(others, from, -1);
    if (!Grantable(others, to)) {
        SetIoErrCode(ERROR_OBJECT_IN_USE);
        return false;
    }
    Add(found->second, from, -1);
    Add(found->second, to, 1);
    return true;
}

bool RegistryHeld(const ObjectKey& key) {
    std::lock_guard<std::mutex> guard(registryMutex);
    return registry.count(key) != 0;
}

void RegistryCountWrite(const ObjectKey& key) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto found = registry.find(key);
    if (found != registry.end()) ++found->second.writes;
}

void RegistryCountPacket(const ObjectKey& key, int delta) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto found = registry.find(key);
    if (found != registry.end()) found->second.packetsOut += delta;
}

bool RegistryPacketsOut(const ObjectKey& key) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto found = registry.find(key);
    return found != registry.end() && found->second.packetsOut > 0;
}

bool RegistryWrites(const ObjectKey& key, ULONG* writes) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto found = registry.find(key);
    if (found == registry.end()) return false;
    *writes = found->second.writes;
    return true;
}

}  // namespace dos
