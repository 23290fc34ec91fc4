// Saves the program's process-wide state when made and puts it back when
// it goes, so that what one test sets (settings, the device table, the
// engine's state, the selection) never reaches the next. A fixture holds
// one as a member: it is made before SetUp and goes after TearDown.
#pragma once

#include <cstring>
#include <tuple>
#include <type_traits>

#include "capture/interception.h"
#include "core/settings.h"
#include "core/wedge_table.h"
#include "jobs/selection.h"
#include "printing/print_engine.h"
#include "ui/main_window.h"
#include "ui/requesters.h"
#include "ui/status_gauge.h"

namespace program_globals {

// Every variable of the program's own, as one tuple of references.
inline auto Take() {
    return std::tie(bufferSize, spoolPriority, windowLeft, windowTop, windowHeight, iconLeft, iconTop, dateFormat,
                    printDelay, fastParAvailable, deviceCount, wedgeMode, ignorePattern, captureDisabled, currentJob,
                    printing, delaying, progressBytes, delayElapsed, notReadyTime, selectedJob, selectedIndex,
                    listHeight, focusIndex, windowIconified, gaugeData, firstFileRequest);
}

template <typename... T>
std::tuple<std::decay_t<T>...> Values(std::tuple<T...>);

}  // namespace program_globals

class ProgramGlobals {
public:
    ProgramGlobals() : saved_(program_globals::Take()) {
        std::memcpy(settings_, settings, sizeof settings_);
        std::memcpy(wedgeTable_, wedgeTable, sizeof wedgeTable_);
        std::memcpy(rememberedDrawer_, rememberedDrawer, sizeof rememberedDrawer_);
    }
    ~ProgramGlobals() {
        std::memcpy(settings, settings_, sizeof settings_);
        std::memcpy(wedgeTable, wedgeTable_, sizeof wedgeTable_);
        std::memcpy(rememberedDrawer, rememberedDrawer_, sizeof rememberedDrawer_);
        program_globals::Take() = saved_;
    }
    ProgramGlobals(const ProgramGlobals&) = delete;
    ProgramGlobals& operator=(const ProgramGlobals&) = delete;

private:
    decltype(program_globals::Values(program_globals::Take())) saved_;
    intptr_t settings_[OPT_COUNT];
    WedgeEntry wedgeTable_[MAX_WEDGE_ENTRIES];
    char rememberedDrawer_[REMEMBERED_DRAWER_SIZE];
};
