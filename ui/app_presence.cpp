// The absent Workbench presence; see app_presence.h.
#include "ui/app_presence.h"

namespace {

void Absent() {}

}  // namespace

struct AppPresence appPresence = {nullptr, Absent, Absent};

void ClearAppPresence() {
    appPresence = {nullptr, Absent, Absent};
}
