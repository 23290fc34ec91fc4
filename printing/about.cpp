// About: the program's name and version, from the version string.
#include "core/catalog.h"
#include "core/version.h"
#include "printing/job_actions.h"
#include "ui/requesters.h"

namespace {

constexpr int kVersionOffset = 6;  // past "$VER: "

}  // namespace

void ShowAbout() {
    ShowMessage("%s\n%s", versionString + kVersionOffset, GetString(MSG_DESCRIPTION));
}
