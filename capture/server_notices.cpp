// Sending the server's notices.
#include "capture/server_notices.h"

#include <cstring>

#include "core/libraries.h"
#include "core/messages.h"

BOOL TrySendNotice(struct SpoolDevice* device, UWORD command, const struct SpoolUnit* unit,
                   const struct NoticeFields& fields) {
    // Made and sent under one Forbid: the pool's semaphore and the port
    // would each take the kernel lock, for a notice per chunk of a print.
    IExec->Forbid();
    auto* notice = reinterpret_cast<SpoolMessage*>(CreateMessage(&device->controlPort, sizeof(SpoolMessage)));
    if (!notice) {
        IExec->Permit();
        return FALSE;
    }
    notice->command = command;
    notice->unit = unit->unitNumber;
    notice->count = fields.count;
    notice->flag = fields.flag;
    notice->error = fields.error;
    if (command == SPM_NEWFILE) IDOS->DateStamp(&notice->date);
    std::strncpy(notice->fileName, fields.fileName, SPOOL_NAME_SIZE - 1);
    IExec->PutMsg(device->notifyPort, &notice->message);
    IExec->Permit();
    return TRUE;
}

// Blocks the calling task between attempts, so no other server work runs meanwhile; progress
// notices use TrySendNotice instead and may be skipped.
void SendNotice(struct SpoolDevice* device, UWORD command, const struct SpoolUnit* unit,
                const struct NoticeFields& fields) {
    while (!TrySendNotice(device, command, unit, fields)) IDOS->Delay(RETRY_TICKS);
}
