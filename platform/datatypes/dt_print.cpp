// The print of an object: a process of its own that sends the object's
// data to printer.device, text as lines through CMD_WRITE, a picture as
// one PRD_DUMPRPORT of its bitmap (PRD_DUMPRPORTTAGS with its file when
// it is a JPEG the printer may take as it is, or rows from its file), and
// then tells the object's target that it has ended. The states are in
// dt_object.h.
#include <string>

#include "datatypes/dt_object.h"
#include "datatypes/row_queue.h"
#include "dos/dos_calls.h"
#include "graphics/gfx.h"
#include "intuition/intuition_platform.h"
#include "platform/hooks.h"

namespace datatypes {

namespace {

// Sends one request and waits for it, feeding `rows` (or none) meanwhile
// while they have room, and waiting for `room` when they have none; CTRL-C
// (DTM_ABORTPRINT) aborts it. Once the print is aborted, no request goes
// out any more.
BYTE Send(DTObject* data, IORequest* request, RowQueue* rows = nullptr, ULONG room = 0) {
    {
        std::lock_guard<std::mutex> lock(data->print.mutex);
        if (data->print.abort) return IOERR_ABORTED;
    }
    IExec->SendIO(request);
    ULONG replied = 1UL << request->io_Message.mn_ReplyPort->mp_SigBit;
    while (IExec->CheckIO(request) == nullptr) {
        if (rows && rows->Feed()) continue;
        if (IExec->Wait(replied | room | SIGBREAKF_CTRL_C) & SIGBREAKF_CTRL_C) IExec->AbortIO(request);
    }
    IExec->WaitIO(request);
    return request->io_Error;
}

// Each line with its newline is one write; a last line without one gets it.
BYTE PrintText(DTObject* data, IOStdReq* request) {
    const std::string& text = data->text;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\n";
        at = end == std::string::npos ? text.size() : end + 1;
        request->io_Command = CMD_WRITE;
        request->io_Data = line.data();
        request->io_Length = ULONG(line.size());
        if (BYTE error = Send(data, reinterpret_cast<IORequest*>(request))) return error;
    }
    return 0;
}

// The rows of a picture left in its file, for printer.device.
uintptr_t GiveRow(Hook* hook, APTR, APTR message) {
    auto* row = static_cast<DRPSourceRow*>(message);
    return static_cast<RowQueue*>(hook->h_Data)->Take(row->dsr_Row, row->dsr_Buffer);
}

// The whole picture across the paper, in its own proportions; a JPEG's
// own file goes with it, for a printer that reads JPEG, and a picture
// left in its file gives its rows as they are printed, decoded by this
// process while the printer packs the rows before (`room`: the signal
// of the ring's room, allocated here).
BYTE PrintPicture(DTObject* data, IODRPTagsReq* tagsRequest, ULONG room) {
    IODRPReq* request = &tagsRequest->iodrp;
    RastPort rp;
    gfx::InitRastPort(&rp);
    rp.BitMap = &data->print.bitMap;
    const std::vector<UBYTE>& jpeg = data->picture.jpeg;
    const Picture& picture = data->picture;
    RowQueue queue(data->print.rows.get(), picture.height, picture.width * 3, IExec->FindTask(nullptr), room);
    Hook rows = {{}, GiveRow, nullptr, &queue};
    const TagItem tags[] = {{DRPA_JPEGData, reinterpret_cast<uintptr_t>(jpeg.data())},
                            {DRPA_JPEGSize, jpeg.size()},
                            {Tag(data->print.rows ? DRPA_SourceRows : TAG_IGNORE), reinterpret_cast<uintptr_t>(&rows)},
                            {TAG_DONE, 0}};
    request->io_Command = jpeg.empty() && !data->print.rows ? PRD_DUMPRPORT : PRD_DUMPRPORTTAGS;
    tagsRequest->io_TagList = const_cast<TagItem*>(tags);
    request->io_RastPort = &rp;
    request->io_ColorMap = &data->colorMap;
    request->io_Modes = 0;
    request->io_SrcX = 0;
    request->io_SrcY = 0;
    request->io_SrcWidth = UWORD(data->picture.width);
    request->io_SrcHeight = UWORD(data->picture.height);
    request->io_DestCols = 0;
    request->io_DestRows = 0;
    request->io_Special = SPECIAL_FULLCOLS | SPECIAL_ASPECT;
    return Send(data, reinterpret_cast<IORequest*>(request), data->print.rows ? &queue : nullptr, room);
}

// The print on a request of its own: a copy of the caller's, which joins
// its open period, or one opened here.
BYTE Print(DTObject* data) {
    MsgPort* port = IExec->CreateMsgPort();
    auto* request = port ? reinterpret_cast<printerIO*>(IExec->CreateIORequest(port, sizeof(printerIO))) : nullptr;
    auto* io = reinterpret_cast<IORequest*>(request);
    BYTE status = IOERR_OPENFAIL;
    const printerIO* given = data->print.given;
    bool opened = false;
    if (request != nullptr && given != nullptr) {
        request->ios.io_Device = given->ios.io_Device;
        request->ios.io_Unit = given->ios.io_Unit;
    } else if (request != nullptr) {
        opened = IExec->OpenDevice(PRINTERNAME, 0, io, 0) == 0;
    }
    BYTE room = IExec->AllocSignal(-1);
    if (request != nullptr && (given != nullptr || opened) && room >= 0) {
        status = data->header->dth_GroupID == GID_TEXT ? PrintText(data, &request->ios)
                                                       : PrintPicture(data, &request->iodrpt, 1UL << room);
    }
    if (room >= 0) IExec->FreeSignal(room);
    if (opened) IExec->CloseDevice(io);
    IExec->DeleteIORequest(io);
    IExec->DeleteMsgPort(port);
    return status;
}

// The end: the result, the notice to the target, and then the object is
// free of the process.
void Finish(DTObject* data, BYTE status) {
    PrintState& print = data->print;
    {
        std::lock_guard<std::mutex> lock(print.mutex);
        print.status = status;
        print.notice[0].ti_Data = uintptr_t(intptr_t(status));
    }
    if (print.target == ICTARGET_IDCMP) {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        intui::SendIDCMP(print.window, IDCMP_IDCMPUPDATE, 0, 0, print.notice);
    }
    std::lock_guard<std::mutex> lock(print.mutex);
    print.running = false;
    print.process = nullptr;
    print.ended.notify_all();  // under the lock: the object may go the moment it is released
}

LONG PrintProcess() {
    auto* data = static_cast<DTObject*>(IExec->FindTask(nullptr)->tc_UserData);
    BYTE status = Print(data);
    data->print.rows.reset();  // the file closed before the object may go
    Finish(data, status);
    return 0;
}

}  // namespace

ULONG StartPrint(DTObject* data, Window* window, dtPrint* msg) {
    if (data->header->dth_GroupID == GID_SOUND) {
        dos::calls::SetIoErr(nullptr, DTERROR_PRINTING_NOT_SUPPORTED);
        return 0;
    }
    LayOut(data);
    PrintState& print = data->print;
    std::lock_guard<std::mutex> lock(print.mutex);
    if (print.running) {
        dos::calls::SetIoErr(nullptr, DTERROR_PRINT_RUNNING);
        return 0;
    }
    print.window = window;
    print.target = data->target;
    print.given = msg != nullptr ? msg->dtp_PIO : nullptr;
    print.abort = false;
    print.status = 0;
    print.rows.reset();
    if (data->header->dth_GroupID == GID_PICTURE) {
        print.bitMap = *data->bitMap;
        if (data->picture.inFile) {
            print.rows = FileRows::Open(*data);
            if (!print.rows) {
                dos::calls::SetIoErr(nullptr, DTERROR_COULDNT_OPEN);
                return 0;
            }
        }
    }
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&PrintProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>("datatypes print")},
                            {NP_UserData, reinterpret_cast<uintptr_t>(data)},
                            {TAG_DONE, 0}};
    print.process = dos::calls::CreateNewProc(nullptr, tags);
    if (print.process == nullptr) {
        dos::calls::SetIoErr(nullptr, ERROR_NO_FREE_STORE);
        return 0;
    }
    print.running = true;
    return 1;
}

void AbortPrint(DTObject* data) {
    std::lock_guard<std::mutex> lock(data->print.mutex);
    if (!data->print.running) return;
    data->print.abort = true;
    IExec->Signal(&data->print.process->pr_Task, SIGBREAKF_CTRL_C);
}

void WaitForPrint(DTObject* data) {
    std::unique_lock<std::mutex> lock(data->print.mutex);
    data->print.ended.wait(lock, [data] { return !data->print.running; });
}

}  // namespace datatypes
