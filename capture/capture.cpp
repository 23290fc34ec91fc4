// The capture's interface to the rest of the program; see capture.h.
#include "capture/capture.h"

#include <cstring>

#include "capture/interception.h"
#include "capture/spool_device.h"
#include "core/libraries.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/wedge_table.h"

// The main program and the spool server talk through two ports: messages go out to the device's
// controlPort, while replies and notices come back to notifyPort, where TakeNotice fetches them
// without waiting. StartCapture sets up this shared state and StopCapture clears it.
struct MsgPort* notifyPort = nullptr;
ULONG spoolSignal = 0;

namespace {

struct SpoolDevice* spoolDevice = nullptr;  // NULL until StartCapture made it

}  // namespace

BOOL StartCapture() {
    notifyPort = IExec->CreateMsgPort();
    if (!notifyPort) return FALSE;
    spoolDevice =
        CreateSpoolDevice(notifyPort, static_cast<ULONG>(bufferSize), spoolPriority, static_cast<ULONG>(deviceCount));
    if (!spoolDevice) return FALSE;
    // Turns the port's signal bit number into a mask for Wait: bit 20 gives 0x100000. The bit
    // belongs to the task that called StartCapture, so that task must do the waiting.
    spoolSignal = 1UL << notifyPort->mp_SigBit;
    if (SettingOn(OPT_PATCH)) InstallInterception();
    return TRUE;
}

void StopCapture() {
    // The device goes before the port, because its server posts to notifyPort until it has gone.
    if (spoolDevice) DeleteSpoolDevice(spoolDevice);
    spoolDevice = nullptr;
    if (notifyPort) IExec->DeleteMsgPort(notifyPort);
    notifyPort = nullptr;
    spoolSignal = 0;
    RemoveInterception();
}

BOOL SpoolDeviceOpen() {
    if (!spoolDevice) return FALSE;
    // Clients change the count under the device's lock. One that holds it
    // now is opening or closing a unit: the device is in use, and the main
    // task does not wait for it.
    if (!IExec->AttemptSemaphore(&spoolDevice->lock)) return TRUE;
    BOOL open = spoolDevice->device.dd_Library.lib_OpenCnt != 0;
    IExec->ReleaseSemaphore(&spoolDevice->lock);
    return open;
}

// A print in small chunks sends a notice per chunk: a kernel lock per
// message, taken by the main task while the server takes it for the next
// chunk, held the server up more than the notices' own work.
void TakeNotices(struct List* standing) {
    if (!notifyPort) return;
    IExec->Forbid();
    while (Message* message = IExec->GetMsg(notifyPort)) IExec->AddTail(standing, &message->mn_Node);
    IExec->Permit();
}

void ReplyNotices(struct List* answered) {
    IExec->Forbid();
    while (Node* node = IExec->RemHead(answered)) IExec->ReplyMsg(reinterpret_cast<Message*>(node));
    IExec->Permit();
}

struct SpoolMessage* CreateSpoolMessage(UWORD command, UWORD unit, CONST_STRPTR fileName) {
    if (!spoolDevice) return nullptr;
    auto* message = reinterpret_cast<SpoolMessage*>(CreateMessage(notifyPort, sizeof(SpoolMessage)));
    if (!message) return nullptr;
    message->command = command;
    message->unit = unit;
    std::strncpy(message->fileName, fileName, SPOOL_NAME_SIZE - 1);
    return message;
}

BOOL SendToSpoolServer(UWORD command, UWORD unit, CONST_STRPTR fileName, WORD flag) {
    SpoolMessage* message = CreateSpoolMessage(command, unit, fileName);
    if (!message) return FALSE;
    message->flag = flag;
    // A message was made, so spoolDevice cannot be NULL here.
    IExec->PutMsg(&spoolDevice->controlPort, &message->message);
    return TRUE;
}

void CallSpoolServer(struct SpoolMessage* message) {
    IExec->PutMsg(&spoolDevice->controlPort, &message->message);
    Task* server = &spoolDevice->server->pr_Task;
    BYTE oldPriority = IExec->SetTaskPri(server, 0);
    WaitForReply(&message->message);
    IExec->SetTaskPri(server, oldPriority);
    // Waiting for the reply can use up the signal, so it is raised again; otherwise the main loop
    // could sleep with messages still queued.
    IExec->Signal(IExec->FindTask(nullptr), spoolSignal);
}
