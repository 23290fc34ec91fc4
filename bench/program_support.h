// What the benchmarks that run the program inside their own machine
// share: a headless boot, the spool drawer entered with the settings of a
// fresh program on one device, and the queue emptied between runs. Apart
// from bench_support.h, which the platform's own benchmarks and the
// end-to-end one include too, and which knows nothing of the machine.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "core/wedge_table.h"
#include "display/display.h"
#include "jobs/job.h"
#include "jobs/selection.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "program/program.h"

namespace bench {

// Boots the machine on `root` with a headless display, or with the display
// the machine would choose (a real window when a host display is there)
// when `headless` is false; FALSE when it did not.
inline bool BootHeadless(const std::string& root, bool headless = true) {
    host::DisplayConfig display;
    display.backend = headless ? "headless" : "";
    host::SetDisplayConfig(display);
    PlatformConfig config;
    config.root = root.c_str();
    config.taskName = "bench";
    return BootPlatform(config);
}

inline Library* dosBase;
inline Library* utilityBase;

// Boots the machine on `root` as a program does without its window: dos
// and utility opened, the memory pool made, the settings preset, and
// T:spool made and entered (spoolLock, previousDir). FALSE when the boot
// failed.
inline bool BootProgramInSpoolDrawer(const std::string& root) {
    PlatformConfig config;
    config.root = root.c_str();
    config.taskName = "bench";
    if (!BootPlatform(config)) return false;
    dosBase = IExec->OpenLibrary("dos.library", 0);
    utilityBase = IExec->OpenLibrary("utility.library", 0);
    IDOS = reinterpret_cast<DOSIFace*>(IExec->GetInterface(dosBase, "main", 1, nullptr));
    IUtility = reinterpret_cast<UtilityIFace*>(IExec->GetInterface(utilityBase, "main", 1, nullptr));
    CreateMemoryPool();
    PresetSettings();
    ApplyNumberSettings();
    IDOS->UnLock(IDOS->CreateDir("T:spool"));
    spoolLock = IDOS->Lock("T:spool", SHARED_LOCK);
    previousDir = IDOS->CurrentDir(spoolLock);
    return true;
}

// Undoes BootProgramInSpoolDrawer.
inline void ShutDownProgramInSpoolDrawer() {
    IDOS->CurrentDir(previousDir);
    IDOS->UnLock(spoolLock);
    DeleteMemoryPool();
    IExec->DropInterface(reinterpret_cast<Interface*>(IUtility));
    IExec->DropInterface(reinterpret_cast<Interface*>(IDOS));
    IExec->CloseLibrary(utilityBase);
    IExec->CloseLibrary(dosBase);
    ShutdownPlatform();
}

// The spool drawer `drawer` made and made the current directory, and the
// settings preset with parallel.device as the one device, caught from the
// printer.device task. The drawer's lock; `*previous` the directory
// before, for the end.
inline BPTR EnterSpoolDrawer(const std::filesystem::path& drawer, BPTR* previous) {
    std::filesystem::create_directories(drawer);
    BPTR lock = IDOS->Lock(drawer.c_str(), SHARED_LOCK);
    *previous = IDOS->CurrentDir(lock);
    PresetSettings();
    ApplyNumberSettings();
    deviceCount = 1;
    std::strcpy(wedgeTable[0].deviceName, "parallel.device");
    std::strcpy(wedgeTable[0].outputName, "parallel.device");
    wedgeMode = WEDGE_PRINTER_TASK;
    return lock;
}

// Undoes EnterSpoolDrawer at the end: the queue freed, the directory
// before back, the drawer let go and the memory pool deleted.
inline void LeaveSpoolDrawer(BPTR lock, BPTR previous) {
    FreeJobList();
    IDOS->CurrentDir(previous);
    IDOS->UnLock(lock);
    DeleteMemoryPool();
}

// The queue emptied and the files of `drawer` deleted, with a new marker,
// paused, selected: a job spooled next stays in the drawer and prints not.
inline void EmptyQueue(const std::filesystem::path& drawer) {
    FreeJobList();
    selectedJob = CreateMarker();
    selectedJob->active = 0;
    selectedIndex = 0;
    for (const auto& entry : std::filesystem::directory_iterator(drawer)) std::filesystem::remove(entry.path());
}

}  // namespace bench
