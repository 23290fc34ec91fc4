// Sending the server's notices.
#include "capture/server_notices.h"

#include <cstring>

#include "core/libraries.h"
#include "core/messages.h"

namespace {

constexpr ULONG kRetryTicks = 25;

}  // namespace

void SendNotice(struct SpoolDevice* device, UWORD command, const struct SpoolUnit* unit, CONST_STRPTR fileName,
                ULONG count) {
    SpoolMessage* notice;
    while (!(notice = reinterpret_cast<SpoolMessage*>(CreateMessage(&device->controlPort, sizeof(SpoolMessage))))) {
        IDOS->Delay(kRetryTicks);
    }
    notice->command = command;
    notice->unit = unit->unitNumber;
    notice->count = count;
    if (command == SPM_NEWFILE) IDOS->DateStamp(&notice->date);
    std::strncpy(notice->fileName, fileName, SPOOL_NAME_SIZE - 1);
    IExec->PutMsg(device->notifyPort, &notice->message);
}
