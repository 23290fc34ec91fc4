// The running datatypes print: its start from StartNextJob, the print's
// resources, its end and its abort (see the design notes in
// datatypes_print.h).
#include "printing/datatypes_print.h"

#include <cstring>

#include "capture/spooling.h"
#include "core/catalog.h"
#include "core/libraries.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "platform/datatypes.h"
#include "platform/intuition.h"
#include "platform/printer.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

struct Job* datatypeJob = nullptr;
ULONG datatypeSignal = 0;

namespace {

// The job-name command and the longest name it carries.
#define JOB_NAME_COMMAND_SIZE (JOB_NAME_COMMAND_LENGTH + MAX_OPENER_NAME + 2)

struct Window* notifyWindow = nullptr;  // receives the object's notices
Object* printObject = nullptr;
struct MsgPort* printPort = nullptr;
union printerIO* printRequest = nullptr;
bool printerOpen = false;

IORequest* AsRequest(union printerIO* request) {
    return reinterpret_cast<IORequest*>(request);
}

// The printout was captured when a spool file of the job's name exists.
bool Captured(const Job* job) {
    BPTR lock = IDOS->Lock(job->fileName, SHARED_LOCK);
    if (!lock) return false;
    IDOS->UnLock(lock);
    return true;
}

bool CanPrint(Object* object) {
    for (const ULONG* method = IDataTypes->GetDTMethods(object); method && *method != ~0U; ++method) {
        if (*method == DTM_PRINT) return true;
    }
    return false;
}

// The spool server names the spool job that the print's output starts.
void SendJobName(CONST_STRPTR name) {
    char command[JOB_NAME_COMMAND_SIZE];
    FormatText(command, JOB_NAME_COMMAND "%s}", name);
    printRequest->ios.io_Command = PRD_RAWWRITE;
    printRequest->ios.io_Data = command;
    printRequest->ios.io_Length = static_cast<ULONG>(-1);  // up to the NUL
    IExec->DoIO(AsRequest(printRequest));
}

// Loads the job's file, by its own name, from the current directory and
// starts its print; nonzero when it runs.
LONG LoadAndPrint(Job* job) {
    CONST_STRPTR source = job->sourceName;
    printObject = IDataTypes->NewDTObject(const_cast<STRPTR>(source), PDTA_Remap, FALSE, TAG_DONE);
    if (!printObject) {
        ShowError(source);
        return 0;
    }
    // The name the spool server gives the captured spool file, so that it
    // finds this record.
    char captured[SPOOL_NAME_SIZE];
    std::strcpy(captured, job->fileName);
    STRPTR name = captured + SPOOL_NAME_PREFIX_LENGTH;
    name[KeptNameLength(static_cast<ULONG>(std::strlen(name)), MAX_OPENER_NAME)] = '\0';
    SetJobFileName(job, captured);
    if (!CanPrint(printObject)) {
        ShowMessage(GetString(MSG_DATATYPE_CANNOT_PRINT), source);
        return 0;
    }
    struct BitMap* bitMap = nullptr;
    IDataTypes->GetDTAttrs(printObject, PDTA_BitMap, &bitMap, TAG_DONE);
    if (!bitMap) {
        struct gpLayout layout = {DTM_PROCLAYOUT, nullptr, TRUE};
        IDataTypes->DoDTMethodA(printObject, nullptr, nullptr, reinterpret_cast<Msg>(&layout));
    }
    IDataTypes->SetDTAttrs(printObject, nullptr, nullptr, ICA_TARGET, ICTARGET_IDCMP, TAG_DONE);
    SendJobName(name);
    struct dtPrint print = {DTM_PRINT, nullptr, printRequest, nullptr};
    return static_cast<LONG>(IDataTypes->PrintDTObjectA(printObject, notifyWindow, nullptr, &print));
}

}  // namespace

// The print's end is an event of the main loop (DatatypePrintSignalled),
// which also removes a job whose printout was not captured; a start that
// failed has nothing to wait for.
void StartDatatypeJob(struct Job* job) {
    BusyOn(FALSE);
    DetachJobList();  // the record changes, and may go
    if (!StartDatatypePrint(job)) {
        EndDatatypePrint();
        RemoveJob(job);
    }
    RefreshJobList(TRUE);
    BusyOff();
}

LONG StartDatatypePrint(struct Job* job) {
    datatypeJob = job;
    notifyWindow = IIntuition->OpenWindowTags(WA_Width, 1, WA_Height, 1, WA_IDCMP, IDCMP_IDCMPUPDATE, WA_Flags,
                                              WFLG_BACKDROP | WFLG_BORDERLESS | WFLG_NOCAREREFRESH, TAG_DONE);
    if (!notifyWindow) {
        ShowMessageId(MSG_OUT_OF_MEMORY);
        return 0;
    }
    datatypeSignal = 1UL << notifyWindow->UserPort->mp_SigBit;
    printPort = IExec->CreateMsgPort();
    printRequest = printPort
                       ? reinterpret_cast<union printerIO*>(IExec->CreateIORequest(printPort, sizeof(union printerIO)))
                       : nullptr;
    if (!printRequest) {
        ShowMessageId(MSG_OUT_OF_MEMORY);
        return 0;
    }
    if (IExec->OpenDevice(PRINTERNAME, 0, AsRequest(printRequest), 0) != 0) {
        ShowMessageId(MSG_NO_PRINTER_DEVICE);
        return 0;
    }
    printerOpen = true;
    // From here the record is a raw job still being spooled, until the
    // captured spool job takes it over.
    BPTR sourceDir = job->sourceDir;
    job->sourceDir = ZERO;
    BPTR previous = IDOS->CurrentDir(sourceDir);
    LONG started = LoadAndPrint(job);
    job->sourceName = nullptr;
    IDOS->CurrentDir(previous);
    IDOS->UnLock(sourceDir);
    return started;
}

void EndDatatypePrint() {
    if (notifyWindow) IIntuition->CloseWindow(notifyWindow);  // with the notice still standing there
    notifyWindow = nullptr;
    datatypeSignal = 0;
    IDataTypes->DisposeDTObject(printObject);
    printObject = nullptr;
    if (printerOpen) IExec->CloseDevice(AsRequest(printRequest));
    printerOpen = false;
    DeletePort(printPort);
    printPort = nullptr;
    if (printRequest) IExec->DeleteIORequest(AsRequest(printRequest));
    printRequest = nullptr;
    datatypeJob = nullptr;
}

void AbortDatatypePrint() {
    if (printObject && notifyWindow) {
        struct dtGeneral abort = {DTM_ABORTPRINT, nullptr};
        IDataTypes->DoDTMethodA(printObject, notifyWindow, nullptr, reinterpret_cast<Msg>(&abort));
        IExec->WaitPort(notifyWindow->UserPort);  // the object has let go of the window and the request
    }
    EndDatatypePrint();
}

// A record whose print ended without a spool file of its name (printed
// past the interception) has nothing left to print.
void DatatypePrintSignalled() {
    struct Message* notice = notifyWindow ? IExec->GetMsg(notifyWindow->UserPort) : nullptr;
    if (!notice) return;  // the signal of a print ended before
    IExec->ReplyMsg(notice);
    Job* job = datatypeJob;
    EndDatatypePrint();
    if (!Captured(job)) {
        RemoveJob(job);
        RefreshJobList(TRUE);
    }
    StartNextJob();
}
