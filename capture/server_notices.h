// The spool server's notices to the main program: SpoolMessages sent to
// the device's notifyPort with controlPort as reply port; the main
// program replies them and the server frees them when they come back.
#pragma once

#include "capture/spool_device.h"

// What a notice says besides its command and unit.
struct NoticeFields {
    CONST_STRPTR fileName;
    ULONG count;
    WORD flag;
    LONG error;
};

// Sends `command` about `unit` with `fields`; SPM_NEWFILE also carries the
// current date. Waits for memory as long as it takes: a notice must not be
// lost.
void SendNotice(struct SpoolDevice* device, UWORD command, const struct SpoolUnit* unit,
                const struct NoticeFields& fields);
// The same, once: FALSE (nothing sent) when no memory was free.
BOOL TrySendNotice(struct SpoolDevice* device, UWORD command, const struct SpoolUnit* unit,
                   const struct NoticeFields& fields);
