// Sending the server's notices.
#include "capture/server_notices.h"

#include <cstring>

#include "core/libraries.h"
#include "core/messages.h"

BOOL TrySendNotice(struct SpoolDevice* device, UWORD command, const struct SpoolUnit* unit, CONST_STRPTR fileName,
                   ULONG count) {
    auto* notice = reinterpret_cast<SpoolMessage*>(CreateMessage(&device->controlPort, sizeof(SpoolMessage)));
    if (!notice) return FALSE;
    notice->command = command;
    notice->unit = unit->unitNumber;
    notice->count = count;
    if (command == SPM_NEWFILE) IDOS->DateStamp(&notice->date);
    std::strncpy(notice->fileName, fileName, SPOOL_NAME_SIZE - 1);
    IExec->PutMsg(device->notifyPort, &notice->message);
    return TRUE;
}

void SendNotice(struct SpoolDevice* device, UWORD command, const struct SpoolUnit* unit, CONST_STRPTR fileName,
                ULONG count) {
    while (!TrySendNotice(device, command, unit, fileName, count)) IDOS->Delay(RETRY_TICKS);
}
