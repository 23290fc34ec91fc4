// The name a job is shown by; see display_name.h.
#include "jobs/display_name.h"

#include <cstring>

#include "core/format_text.h"
#include "core/settings.h"

void FormatDisplayName(const struct Job* job, STRPTR buffer) {
    CONST_STRPTR visible = ShownJobName(job->fileName);
    // The marker's fileName begins with NULs, so a suffix would add only a bare dot.
    if (job != nextJobMarker && SettingOn(OPT_FULLNAME)) {
        // For sw001Letter, fileName + 2 skips "sw" and %.3s stops after 001.
        FormatText(buffer, DISPLAY_NAME_SIZE, "%s.%.3s", visible, job->fileName + 2);
        return;
    }
    std::strncpy(buffer, visible, DISPLAY_NAME_SIZE - 1);
    // strncpy adds no NUL when the name fills the space.
    buffer[DISPLAY_NAME_SIZE - 1] = '\0';
}
